// Test runner: COM stays initialised on the test thread (WIC encodes the
// test pictures).
#include <windows.h>
#include <objbase.h>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    SetDoubleClickTime(250);  // shorter waits between separate clicks
    testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    CoUninitialize();
    return result;
}
