// A DLL planted beside a program, under the name of a DLL the program might
// load: when it is loaded it leaves a marker file named after itself in
// C:\planted\. It exports the version functions as stubs, so that a program
// that imports version.dll the ordinary way loads it too.
#include <windows.h>

extern "C" {

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason != DLL_PROCESS_ATTACH) return TRUE;
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(instance, self, MAX_PATH);
    const wchar_t* name = wcsrchr(self, L'\\');
    wchar_t marker[MAX_PATH + 32] = L"C:\\planted\\";
    wcscat(marker, name ? name + 1 : self);
    wcscat(marker, L".loaded");
    CreateDirectoryW(L"C:\\planted", nullptr);
    const HANDLE file = CreateFileW(marker, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    return TRUE;
}

__declspec(dllexport) DWORD WINAPI GetFileVersionInfoSizeW(LPCWSTR, LPDWORD) { return 0; }
__declspec(dllexport) BOOL WINAPI GetFileVersionInfoW(LPCWSTR, DWORD, DWORD, LPVOID) { return FALSE; }
__declspec(dllexport) BOOL WINAPI VerQueryValueW(LPCVOID, LPCWSTR, LPVOID*, PUINT) { return FALSE; }
}
