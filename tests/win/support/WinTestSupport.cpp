#include "WinTestSupport.h"

#include <shlobj.h>
#include <tlhelp32.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "DebuggedProgram.h"
#include "platform/ui/Form.h"
#include "platform/win/Handles.h"

namespace vx::test {

std::wstring WindowText(HWND window) {
    wchar_t text[2048] = {};
    GetWindowTextW(window, text, 2048);
    return text;
}

std::wstring ClassName(HWND window) {
    wchar_t name[256] = {};
    GetClassNameW(window, name, 256);
    return name;
}

namespace {

std::wstring Environment(const wchar_t* name) {
    wchar_t buffer[4096];
    const DWORD length = GetEnvironmentVariableW(name, buffer, 4096);
    if (length == 0 || length >= 4096) throw std::runtime_error("environment variable missing");
    return std::wstring(buffer, length);
}

struct WindowScan {
    DWORD processId;
    std::vector<HWND> dialogs;
    HWND mainWindow = nullptr;
};

BOOL CALLBACK CollectWindow(HWND window, LPARAM context) {
    auto* scan = reinterpret_cast<WindowScan*>(context);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != scan->processId || !IsWindowVisible(window)) return TRUE;
    if (ClassName(window) == L"#32770") scan->dialogs.push_back(window);
    else if (!scan->mainWindow) scan->mainWindow = window;
    return TRUE;
}

HWND MainWindowOf(DWORD processId) {
    WindowScan scan{processId, {}};
    EnumWindows(&CollectWindow, reinterpret_cast<LPARAM>(&scan));
    return scan.mainWindow;
}

}  // namespace

fs::path DistPath(const std::wstring& relative) { return (fs::path(VX_DIST_WINE) / relative).make_preferred(); }
fs::path VariantPath(const std::wstring& relative) {
    return (fs::path(VX_VARIANTS_WINE) / relative).make_preferred();
}

std::string Cp936(const std::wstring& text) {
    const int length = WideCharToMultiByte(936, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(length, '\0');
    WideCharToMultiByte(936, 0, text.data(), static_cast<int>(text.size()), bytes.data(), length, nullptr, nullptr);
    return bytes;
}

PackageInput FileEntry(const std::string& name, const fs::path& source, std::uint32_t stamp) {
    PackageInput input;
    input.name = name;
    input.dir = "C:\\build\\product";
    input.size = fs::file_size(source);
    input.stamp = stamp;
    input.content = source;
    return input;
}

PackageInput BytesEntry(const std::string& name, std::string bytes, std::uint32_t stamp) {
    PackageInput input;
    input.name = name;
    input.dir = "C:\\build\\product";
    input.size = bytes.size();
    input.stamp = stamp;
    input.content = std::move(bytes);
    return input;
}

std::vector<PackageInput> ProductFiles() {
    return {
        FileEntry("UnInstall.exe", DistPath(L"product\\UnInstall.exe")),
        FileEntry("VazErevor.exe", DistPath(L"product\\VazErevor.exe")),
        BytesEntry("config.ini", "[zqwebuserInfo]\r\nareaID=0\r\n[game]\r\nname=from-package\r\n"),
        BytesEntry("data\\maps\\one.map", std::string(70000, 'm') + "end of map"),
        BytesEntry("empty.dat", ""),
        BytesEntry(Cp936(L"说明.txt"), Cp936(L"欢迎使用")),
        FileEntry("zqbupd.exe", DistPath(L"product\\zqbupd.exe")),
        FileEntry("zqtip.exe", DistPath(L"product\\zqtip.exe")),
    };
}

std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void WriteBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void TruncatePackage(const fs::path& setup) {
    const std::string bytes = ReadBytes(setup);
    const std::size_t stub = fs::file_size(DistPath(L"Install.exe"));
    WriteBytes(setup, bytes.substr(0, stub + (bytes.size() - stub) * 2 / 3));
}

void CorruptStream(const fs::path& setup) {
    std::string bytes = ReadBytes(setup);
    const std::size_t stub = fs::file_size(DistPath(L"Install.exe"));
    if (bytes.size() < stub + 64 * 1024) throw std::logic_error("the package is too small to hit its stream blindly");
    const std::size_t middle = stub + (bytes.size() - stub) / 2;
    for (std::size_t i = middle - 500; i < middle + 500; ++i) bytes[i] ^= 0x55;
    WriteBytes(setup, bytes);
}

std::string ContentOf(const PackageInput& input) {
    if (const auto* bytes = std::get_if<std::string>(&input.content)) return *bytes;
    return ReadBytes(std::get<fs::path>(input.content));
}

std::string ExpectedLog(const std::vector<PackageInput>& files) {
    std::string log;
    for (const auto& file : files) log += file.name + "\r\n";
    return log;
}

void MakeSetup(const fs::path& setup, const std::vector<PackageInput>& files, const PackageOptions& options) {
    MakeSetup(setup, files, options, DistPath(L"Install.exe"));
}

void MakeSetup(const fs::path& setup, const std::vector<PackageInput>& files, const PackageOptions& options,
               const fs::path& stub) {
    fs::create_directories(setup.parent_path());
    std::ostringstream out;
    out << ReadBytes(stub);
    WritePackage(out, files, options);
    WriteBytes(setup, out.str());
}

RunResult RunSetup(const fs::path& setup, const RunOptions& options) {
    RunResult result;
    std::wstring commandLine = L"\"" + setup.wstring() + L"\"";
    if (!options.arguments.empty()) commandLine += L" " + options.arguments;
    // The program runs with the test as its debugger: a form it shows says so
    // in a note, so that a window shown for a moment is never missed between
    // two looks at the screen. The test's own hook sees every note too, and
    // may end the program while it stands at a note (a kill from outside).
    std::atomic<bool> shownNoted{false};
    const DebuggedProgram debugged(
        setup, commandLine, options.workingFolder.empty() ? setup.parent_path() : options.workingFolder, [&options, &shownNoted](DWORD id, const std::wstring& note) {
            if (note == kWindowShownNote) shownNoted = true;
            if (options.onDebugNote) options.onDebugNote(note, MainWindowOf(id));
            if (options.endAtNote && options.endAtNote(note)) {
                const vx::win::UniqueHandle process(OpenProcess(PROCESS_TERMINATE, FALSE, id));
                if (process) TerminateProcess(process.get(), kEndedFromOutside);
            }
        });
    const HANDLE process = debugged.Process();
    const DWORD processId = debugged.Id();
    bool mainWindowDone = false;
    const ULONGLONG deadline = GetTickCount64() + options.timeoutMs;
    std::vector<HWND> answered;
    while (WaitForSingleObject(process, 50) == WAIT_TIMEOUT) {
        if (GetTickCount64() > deadline) {
            result.timedOut = true;
            TerminateProcess(process, 999);
            WaitForSingleObject(process, 5000);
            break;
        }
        WindowScan scan{processId, {}};
        EnumWindows(&CollectWindow, reinterpret_cast<LPARAM>(&scan));
        for (HWND dialog : scan.dialogs) {
            if (std::find(answered.begin(), answered.end(), dialog) != answered.end()) continue;
            answered.push_back(dialog);
            const Dialog seen{WindowText(dialog), WindowText(GetDlgItem(dialog, 0xFFFF))};
            result.dialogs.push_back(seen);
            if (!options.onDialog || !options.onDialog(dialog, seen)) PostMessageW(dialog, WM_COMMAND, IDOK, 0);
        }
        if (scan.mainWindow) {
            result.mainWindowShown = true;
            if (options.onMainWindow && !mainWindowDone) mainWindowDone = options.onMainWindow(scan.mainWindow);
        }
    }
    GetExitCodeProcess(process, &result.exitCode);
    if (shownNoted) result.mainWindowShown = true;
    return result;
}

fs::path InstallFolder() { return L"C:\\Program Files\\ZORozizir"; }

fs::path Installed(const std::string& cp936Name) {
    const int length = MultiByteToWideChar(936, 0, cp936Name.data(), static_cast<int>(cp936Name.size()), nullptr, 0);
    std::wstring wide(length, L'\0');
    MultiByteToWideChar(936, 0, cp936Name.data(), static_cast<int>(cp936Name.size()), wide.data(), length);
    return InstallFolder() / wide;
}

std::string ReadIni(const fs::path& file, const wchar_t* section, const wchar_t* key) {
    wchar_t value[256] = {};
    GetPrivateProfileStringW(section, key, L"<none>", value, 256, file.c_str());
    return Cp936(value);
}

namespace {
std::optional<std::wstring> ReadHklm(REGSAM view, const std::wstring& key, const std::wstring& value) {
    HKEY handle = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_READ | view, &handle) != ERROR_SUCCESS)
        return std::nullopt;
    wchar_t data[2048] = {};
    DWORD size = sizeof data - sizeof(wchar_t), type = 0;
    const LONG status = RegQueryValueExW(handle, value.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(data), &size);
    RegCloseKey(handle);
    if (status != ERROR_SUCCESS || type != REG_SZ) return std::nullopt;
    return std::wstring(data);
}

void WriteHklm(REGSAM view, const std::wstring& key, const std::wstring& value, const std::wstring& data) {
    HKEY handle = nullptr;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS | view, nullptr, &handle,
                        nullptr) != ERROR_SUCCESS)
        throw std::runtime_error("cannot create a registry key");
    RegSetValueExW(handle, value.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                   static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(handle);
}
}  // namespace

std::optional<std::wstring> ReadHklm32(const std::wstring& key, const std::wstring& value) {
    return ReadHklm(KEY_WOW64_32KEY, key, value);
}

void WriteHklm32(const std::wstring& key, const std::wstring& value, const std::wstring& data) {
    WriteHklm(KEY_WOW64_32KEY, key, value, data);
}

std::optional<std::wstring> ReadHklm64(const std::wstring& key, const std::wstring& value) {
    return ReadHklm(KEY_WOW64_64KEY, key, value);
}

void WriteHklm64(const std::wstring& key, const std::wstring& value, const std::wstring& data) {
    WriteHklm(KEY_WOW64_64KEY, key, value, data);
}

bool Hklm64KeyExists(const std::wstring& key) {
    HKEY handle = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_READ | KEY_WOW64_64KEY, &handle) != ERROR_SUCCESS)
        return false;
    RegCloseKey(handle);
    return true;
}

std::optional<LinkInfo> ReadLink(const fs::path& link) {
    if (!fs::exists(link)) return std::nullopt;
    IShellLinkW* shellLink = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                reinterpret_cast<void**>(&shellLink))))
        return std::nullopt;
    IPersistFile* file = nullptr;
    std::optional<LinkInfo> info;
    if (SUCCEEDED(shellLink->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file))) &&
        SUCCEEDED(file->Load(link.c_str(), STGM_READ))) {
        wchar_t target[MAX_PATH * 2] = {}, folder[MAX_PATH * 2] = {};
        shellLink->GetPath(target, MAX_PATH * 2, nullptr, SLGP_RAWPATH);
        shellLink->GetWorkingDirectory(folder, MAX_PATH * 2);
        info = LinkInfo{target, folder};
    }
    if (file) file->Release();
    shellLink->Release();
    return info;
}

bool WriteLink(const fs::path& link, const fs::path& target) {
    vx::win::ComPtr<IShellLinkW> shellLink;
    vx::win::ComPtr<IPersistFile> file;
    return SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                      shellLink.put_void())) &&
           SUCCEEDED(shellLink->SetPath(target.c_str())) &&
           SUCCEEDED(shellLink->QueryInterface(IID_IPersistFile, file.put_void())) &&
           SUCCEEDED(file->Save(link.c_str(), TRUE));
}

fs::path SpecialFolder(int csidl) {
    wchar_t path[MAX_PATH] = {};
    SHGetFolderPathW(nullptr, csidl, nullptr, 0, path);
    return path;
}

fs::path LaunchLog() { return Environment(L"VX_STANDIN_LOG"); }

namespace {

std::vector<std::wstring> ReadLaunchLines() {
    std::vector<std::wstring> lines;
    const std::string bytes = ReadBytes(LaunchLog());
    std::wstring text(bytes.size(), L'\0');
    text.resize(MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), text.data(),
                                    static_cast<int>(text.size())));
    std::size_t start = 0;
    for (std::size_t end; (end = text.find(L"\r\n", start)) != std::wstring::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

// Whether a program other than this test and Wine's own (in the Windows
// folder) runs in this prefix: the setup program or one it started.
bool OtherProgramRuns() {
    wchar_t windows[MAX_PATH] = {};
    const UINT windowsLength = GetWindowsDirectoryW(windows, MAX_PATH);
    vx::win::UniqueHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot) return false;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot.get(), &entry); more; more = Process32NextW(snapshot.get(), &entry)) {
        if (entry.th32ProcessID == GetCurrentProcessId()) continue;
        vx::win::UniqueHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, entry.th32ProcessID));
        if (!process) continue;  // gone meanwhile
        wchar_t image[MAX_PATH * 2] = {};
        DWORD length = MAX_PATH * 2;
        if (!QueryFullProcessImageNameW(process.get(), 0, image, &length)) continue;
        DWORD exitCode = 0;
        if (GetExitCodeProcess(process.get(), &exitCode) && exitCode != STILL_ACTIVE) continue;
        if (CompareStringOrdinal(image, static_cast<int>(std::min<DWORD>(length, windowsLength)), windows,
                                 static_cast<int>(windowsLength), TRUE) == CSTR_EQUAL)
            continue;
        return true;
    }
    return false;
}

}  // namespace

bool WaitForStartedProgramsToEnd() { return WaitUntil([] { return !OtherProgramRuns(); }, 60000); }

std::vector<std::wstring> LaunchLines() {
    // Each program logs its start before anything else, and a program the
    // setup program started exists once the setup program has gone on: once
    // none of them runs any more, no line can come. Counted earlier, the
    // list could still grow.
    if (!WaitForStartedProgramsToEnd())
        throw std::runtime_error("programs the setup program started still run: their starts cannot be counted yet");
    return ReadLaunchLines();
}

std::vector<std::wstring> WaitForLaunchLines(std::size_t count, DWORD timeoutMs) {
    std::vector<std::wstring> lines;
    WaitUntil(
        [&] {
            lines = ReadLaunchLines();
            return lines.size() >= count;
        },
        timeoutMs);
    return lines;
}

std::wstring ReadUtf8(const fs::path& file) {
    const std::string bytes = ReadBytes(file);
    std::wstring text(bytes.size(), L'\0');
    text.resize(MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), text.data(),
                                    static_cast<int>(text.size())));
    return text;
}

bool ProcessRunning(const std::wstring& imageName) {
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot list processes");
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    bool found = false;
    for (BOOL more = Process32FirstW(snapshot, &entry); more && !found; more = Process32NextW(snapshot, &entry))
        found = lstrcmpiW(entry.szExeFile, imageName.c_str()) == 0;
    CloseHandle(snapshot);
    return found;
}

std::string LastWriteTimeUtc(const fs::path& file) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(file.c_str(), GetFileExInfoStandard, &data)) return "missing";
    SYSTEMTIME time{};
    FileTimeToSystemTime(&data.ftLastWriteTime, &time);
    char text[32];
    snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u:%02u", time.wYear, time.wMonth, time.wDay, time.wHour,
             time.wMinute, time.wSecond);
    return text;
}

ChildProcess::ChildProcess(const fs::path& program, const std::wstring& arguments) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    std::wstring commandLine = L"\"" + program.wstring() + L"\" " + arguments;
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &info_))
        throw std::runtime_error("cannot start a child process");
    CloseHandle(info_.hThread);
}

ChildProcess::~ChildProcess() {
    if (WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT) TerminateProcess(info_.hProcess, 1);
    CloseHandle(info_.hProcess);
}

}  // namespace vx::test
