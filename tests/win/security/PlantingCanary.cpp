// Imports version.dll the ordinary way, as a setup program must not: the
// planting test first shows that it catches this program.
#include <windows.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    DWORD handle = 0;
    return static_cast<int>(GetFileVersionInfoSizeW(L"C:\\windows\\system32\\kernel32.dll", &handle) == 0);
}
