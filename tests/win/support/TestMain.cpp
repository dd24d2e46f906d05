// The Windows tests' entry point: COM for the shell-link read-back, and a
// launch log of their own for the stand-in programs.
#include <windows.h>
#include <objbase.h>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    SetEnvironmentVariableW(L"VX_STANDIN_LOG", L"C:\\standin-launches.log");
    testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    CoUninitialize();
    return result;
}
