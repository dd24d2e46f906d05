// A stand-in for one of the product's programs. It records how it was started
// (its name, command line, working folder and the show state it was given) as
// one line in a log outside the install folder, then ends, or stays running
// for VX_STANDIN_STAY_MS ms ("forever": until it is ended) so that tests can
// have it running, holding the file VX_STANDIN_HOLD names if one is given.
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

// The show state the starting program asked for, as a word where it has one.
std::wstring ShowState(int show) {
    switch (show) {
        case SW_HIDE: return L"hidden";
        case SW_SHOWNORMAL: return L"normal";
        case SW_SHOWDEFAULT: return L"default";
        default: return std::to_wstring(show);
    }
}

// Several stand-ins may start at once and each holds the log only while it
// appends: retry while another holds it, for as long as a busy machine could
// make it wait. A start that cannot be recorded must not pass unnoticed.
bool AppendLog(int show) {
    wchar_t self[MAX_PATH], folder[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    GetCurrentDirectoryW(MAX_PATH, folder);
    const std::wstring line =
        std::wstring(self) + L"|" + Arguments() + L"|" + folder + L"|" + ShowState(show) + L"\r\n";
    const std::string bytes = Utf8(line);
    const ULONGLONG deadline = GetTickCount64() + 120000;
    do {
        const HANDLE log = CreateFileW(LogPath().c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                                       FILE_ATTRIBUTE_NORMAL, nullptr);
        if (log != INVALID_HANDLE_VALUE) {
            DWORD written = 0;
            const bool complete = WriteFile(log, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                                  written == bytes.size();
            CloseHandle(log);
            return complete;
        }
        if (GetLastError() != ERROR_SHARING_VIOLATION) return false;
        Sleep(20);
    } while (GetTickCount64() < deadline);
    return false;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int show) {
    // A file it holds while it runs, sharing nothing, as a game holds its
    // data; taken before the start is logged, so that a logged start holds it.
    const std::wstring hold = Environment(L"VX_STANDIN_HOLD");
    if (!hold.empty() &&
        CreateFileW(hold.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr) == INVALID_HANDLE_VALUE)
        return 71;
    if (!AppendLog(show)) {
        OutputDebugStringW(L"stand-in: the launch log cannot be written");
        return 70;
    }
    const std::wstring stay = Environment(L"VX_STANDIN_STAY_MS");
    if (stay == L"forever") Sleep(INFINITE);
    else if (!stay.empty()) Sleep(static_cast<DWORD>(_wtoi(stay.c_str())));
    return 0;
}
