// The Windows tests' entry point: COM for the shell-link read-back, a launch
// log of their own for the stand-in programs, and per-monitor DPI awareness,
// so that window places and screen pixels are read unscaled whatever the
// prefix's DPI.
#include <windows.h>
#include <objbase.h>

#include <gtest/gtest.h>

namespace {
void BecomeDpiAware() {
    using SetContextFn = BOOL(WINAPI*)(HANDLE);
    const auto setContext = reinterpret_cast<SetContextFn>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"user32.dll"), "SetProcessDpiAwarenessContext")));
    if (setContext) setContext(reinterpret_cast<HANDLE>(-4));  // DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2
}
}  // namespace

int main(int argc, char** argv) {
    BecomeDpiAware();
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    SetEnvironmentVariableW(L"VX_STANDIN_LOG", L"C:\\standin-launches.log");
    testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    CoUninitialize();
    return result;
}
