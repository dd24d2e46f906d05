// A stand-in for one of the product's programs. It records how it was started
// (its name, command line and working folder) as one line in a log outside the
// install folder, then ends, or stays running for VX_STANDIN_STAY_MS ms so
// that tests can have it running.
#include <windows.h>

#include <string>

namespace {

std::wstring Environment(const wchar_t* name) {
    wchar_t buffer[MAX_PATH];
    const DWORD length = GetEnvironmentVariableW(name, buffer, MAX_PATH);
    return length > 0 && length < MAX_PATH ? std::wstring(buffer, length) : std::wstring();
}

// %VX_STANDIN_LOG%, else %ProgramData%\VEvoredStandIns\launches.log.
std::wstring LogPath() {
    std::wstring path = Environment(L"VX_STANDIN_LOG");
    if (!path.empty()) return path;
    std::wstring folder = Environment(L"ProgramData");
    if (folder.empty()) folder = L"C:\\ProgramData";
    folder += L"\\VEvoredStandIns";
    CreateDirectoryW(folder.c_str(), nullptr);
    return folder + L"\\launches.log";
}

std::string Utf8(const std::wstring& text) {
    const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string result(length, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(), length, nullptr, nullptr);
    return result;
}

// The arguments part of the command line, as the program received it.
std::wstring Arguments() {
    const wchar_t* line = GetCommandLineW();
    bool quoted = false;
    while (*line && (quoted || (*line != L' ' && *line != L'\t'))) {
        if (*line == L'"') quoted = !quoted;
        ++line;
    }
    while (*line == L' ' || *line == L'\t') ++line;
    return line;
}

void AppendLog() {
    wchar_t self[MAX_PATH], folder[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    GetCurrentDirectoryW(MAX_PATH, folder);
    const std::wstring line = std::wstring(self) + L"|" + Arguments() + L"|" + folder + L"\r\n";
    // Several stand-ins may start at once: retry while another holds the log.
    for (int attempt = 0; attempt < 50; ++attempt) {
        const HANDLE log = CreateFileW(LogPath().c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                                       FILE_ATTRIBUTE_NORMAL, nullptr);
        if (log != INVALID_HANDLE_VALUE) {
            const std::string bytes = Utf8(line);
            DWORD written = 0;
            WriteFile(log, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
            CloseHandle(log);
            return;
        }
        Sleep(20);
    }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    AppendLog();
    const std::wstring stay = Environment(L"VX_STANDIN_STAY_MS");
    if (!stay.empty()) Sleep(static_cast<DWORD>(_wtoi(stay.c_str())));
    return 0;
}
