// The uninstaller's entry point. Started from the install folder (by the
// uninstall entry or the Start-menu link), it copies itself to a folder of
// its own in the temporary folder, runs that copy and waits for it, and ends
// with its exit code: a deployment tool waiting on it sees the whole removal.
// The copy does the work, so that the install folder's own uninstaller file
// can go too; it leaves a small job behind that removes the temporary folder
// once both processes have ended.
#include <windows.h>

#include "base/CommandLineWords.h"
#include "base/ProductNames.h"
#include "platform/TextCp936.h"
#include "platform/win/Application.h"
#include "platform/win/FileRemoval.h"
#include "platform/win/FileSource.h"
#include "platform/win/Handles.h"
#include "platform/win/LogFile.h"
#include "platform/win/ProgramProcesses.h"
#include "startup/InstallLog.h"
#include "system/RemovalSteps.h"
#include "uninstall/InstalledEntries.h"
#include "uninstall/MachineUninstallSteps.h"
#include "uninstall/UninstallCommandLine.h"
#include "uninstall/UninstallForm.h"
#include "uninstall/UninstallRun.h"

using namespace vx;
using namespace vx::win;

namespace {

constexpr char kTitle[] = "VEvored  卸载向导";
constexpr char kMutexName[] = "VEvored卸载程序";
constexpr char kAlreadyRunning[] = "VEvored卸载程序已经运行.";
constexpr char kRefusedLog[] =
    "安装记录文件 Install.log 中列有安装目录以外的文件，为保护您的电脑，本次卸载没有删除任何文件。";
constexpr char kNoCopy[] = "无法在临时文件夹中启动卸载程序，请稍后重试。";
constexpr char kNoLogFile[] = "无法创建卸载日志文件。";
constexpr char kHelp[] =
    "命令行参数（不区分大小写，可用 / 或 -）：\r\n"
    "/S\t静默卸载：不显示窗口和提示框\r\n"
    "/KEEPSETTINGS\t保留游戏设置 config.ini、login.ini（默认）\r\n"
    "/PURGE\t连同游戏设置一起删除\r\n"
    "/LOG=<文件>\t把卸载过程写入日志文件（UTF-8）\r\n"
    "/?\t显示本说明\r\n"
    "\r\n"
    "退出码：\r\n"
    "0\t卸载成功\r\n"
    "1\t卸载失败（有文件未能删除）\r\n"
    "3\t用户取消了卸载\r\n"
    "4\t另一个卸载程序正在运行\r\n"
    "5\t命令行错误，或安装记录无效\r\n"
    "3010\t卸载成功，重新启动电脑后删除其余文件";
constexpr std::size_t kNamesShown = 3;  // on the done page; the log has them all

InstallLog UninstallLog;
bool Silent = false;

class LogFileOutput : public LogOutput {
public:
    explicit LogFileOutput(LogFile file) : file_(std::move(file)) {}
    void Append(std::string_view utf8) override { file_.Append(utf8); }

private:
    LogFile file_;
};

// A box where there is a person; the log has it either way.
void Tell(const std::string& text, UINT icon) {
    UninstallLog.Message(kTitle, text, !Silent);
    if (!Silent) ShowMessageBox(nullptr, text, kTitle, MB_OK | icon);
}

int Finish(int code) {
    UninstallLog.Note("exit code", std::to_string(code));
    return code;
}

std::wstring FolderOf(const std::wstring& path) { return path.substr(0, path.find_last_of(L'\\') + 1); }

// The part started from the install folder: copy, run, wait, pass the code on.
int RunFromInstallFolder(const UninstallSwitches& switches) {
    const HANDLE mutex = CreateMutexW(nullptr, FALSE, Cp936ToWide(kMutexName).c_str());
    if (mutex && GetLastError() == ERROR_ALREADY_EXISTS) {
        Tell(kAlreadyRunning, MB_ICONWARNING);
        return kExitAlreadyRunning;
    }
    const std::wstring own = FileSource::OwnPath();
    std::wstring installFolder = FolderOf(own);
    installFolder.pop_back();
    const std::wstring copyFolder = TemporaryFolder() + L"VEvoredUninstall-" + std::to_wstring(GetCurrentProcessId()) + L"\\";
    const std::wstring copy = copyFolder + Cp936ToWide(kUninstallerName);
    CreateDirectoryW(copyFolder.c_str(), nullptr);
    // The install folder must not stay this process's working folder: a
    // folder in use cannot be removed.
    SetCurrentDirectoryW(copyFolder.c_str());
    UniqueHandle process;
    if (CopyFileW(own.c_str(), copy.c_str(), FALSE))
        process = StartProcess(copy, CommandLineQuoted(copy) + L" " + CommandLineForCopy(switches, installFolder, GetCurrentProcessId()),
                               copyFolder);
    if (!process) {
        RemoveFileOrScheduleIt(copy);
        RemoveEmptyFolder(copyFolder.substr(0, copyFolder.size() - 1));
        Tell(kNoCopy, MB_ICONSTOP);
        return kExitFailed;
    }
    return WaitForExitCode(process);
}

// Removes the copy's folder once this process and the one waiting for it
// have ended: the system's command processor tries again every second, for
// at most ten minutes.
void LeaveCleanupJob(const std::wstring& copyFolder) {
    wchar_t system[MAX_PATH] = {};
    GetSystemDirectoryW(system, MAX_PATH);
    const std::wstring folder = copyFolder.substr(0, copyFolder.size() - 1);
    const std::wstring ping = std::wstring(system) + L"\\ping.exe";
    // No parentheses: Wine's command processor fails "rd" inside a block.
    // Once the folder is gone, the remaining rounds do nothing.
    const std::wstring line = CommandLineQuoted(std::wstring(system) + L"\\cmd.exe") + L" /d /q /c for /l %i in (1,1,600) do @if exist " +
                              CommandLineQuoted(folder) + L" rd /s /q " + CommandLineQuoted(folder) + L" & if exist " + CommandLineQuoted(folder) + L" " +
                              CommandLineQuoted(ping) + L" -n 2 127.0.0.1 >nul";
    if (!StartHiddenConsoleProgram(line, system)) UninstallLog.Note("temporary folder NOT scheduled for removal");
}

// A folder that stays: one the install did not make, or one holding the
// player's files. Only the latter is worth a line on the done page.
bool HoldsAnything(const std::wstring& folder) {
    WIN32_FIND_DATAW found{};
    const UniqueFindHandle search(FindFirstFileW((folder + L"\\*").c_str(), &found));
    if (!search) return false;
    do {
        if (wcscmp(found.cFileName, L".") != 0 && wcscmp(found.cFileName, L"..") != 0) return true;
    } while (FindNextFileW(search.get(), &found));
    return false;
}

std::vector<std::string> DoneLines(const UninstallReport& report, const std::wstring& installFolder) {
    const auto names = [](const std::string& heading, const std::vector<std::string>& entries) {
        std::vector<std::string> lines{heading};
        for (std::size_t i = 0; i < entries.size() && i < kNamesShown; ++i)
            lines.push_back(i + 1 == kNamesShown && entries.size() > kNamesShown
                                ? entries[i] + " 等 " + std::to_string(entries.size()) + " 个文件"
                                : entries[i]);
        return lines;
    };
    if (!report.failed.empty()) {
        auto lines = names("卸载未完成", report.failed);
        lines.insert(lines.begin() + 1, "以下文件未能删除，请关闭正在使用它们的程序后再次卸载：");
        lines.resize(std::min<std::size_t>(lines.size(), 5));
        return lines;
    }
    if (!report.atRestart.empty()) {
        auto lines = names("卸载完成，需要重新启动电脑", report.atRestart);
        lines.insert(lines.begin() + 1, "以下文件正在使用，将在重新启动电脑后删除：");
        lines.resize(std::min<std::size_t>(lines.size(), 5));
        return lines;
    }
    std::vector<std::string> lines{"卸载完成", "VEvored 已从您的电脑中删除。"};
    if (HoldsAnything(installFolder))
        lines.push_back("您的存档等文件仍保留在 " + Cp936OrQuestionMarks(installFolder));
    return lines;
}

// The copy in the temporary folder: the removal itself.
int RunCopy(const UninstallSwitches& switches) {
    const std::wstring copyFolder = FolderOf(FileSource::OwnPath());
    SetCurrentDirectoryW(copyFolder.c_str());
    // However the run ends, the temporary folder goes after it.
    struct Cleanup {
        std::wstring folder;
        ~Cleanup() { LeaveCleanupJob(folder); }
    } cleanup{copyFolder};

    if (switches.logFile) {
        LogFile file(*switches.logFile);
        if (!file.IsOpen()) {
            Tell(kNoLogFile, MB_ICONSTOP);
            return kExitBadCommandLine;
        }
        UninstallLog.Open(std::make_unique<LogFileOutput>(std::move(file)), &LocalTimeText);
    }
    UninstallLog.Note("uninstaller started", Cp936OrQuestionMarks(GetCommandLineW()));
    const std::wstring installFolder = *switches.installFolder;
    const std::string shownFolder = Cp936OrQuestionMarks(installFolder);
    UninstallLog.Note("install folder", shownFolder);

    bool found = false;
    const std::string logText = ReadSmallFile(installFolder + L"\\" + Cp936ToWide(kInstallLogName), found);
    std::vector<std::string> entries;
    try {
        entries = ParseInstalledEntries(logText);
    } catch (const RefusedInstallLog& refused) {
        UninstallLog.Note("Install.log refused", refused.what());
        Tell(kRefusedLog, MB_ICONSTOP);
        return Finish(kExitBadCommandLine);
    }
    UninstallLog.Note("Install.log", found ? std::to_string(entries.size()) + " entries" : "missing: nothing listed");

    // Read before the entry goes: the folders above the files that the
    // install made, and so may go once empty.
    const unsigned createdLevels = CreatedFolderLevelsOf(installFolder);
    UninstallLog.Note("folder levels the install created", std::to_string(createdLevels));

    Application().Initialize();
    Application().SetTitle(kTitle);
    const auto removal = [&](bool keepSettings, const std::function<void(int)>& progress) {
        UninstallLog.Note("settings files", keepSettings ? "kept" : "removed");
        MachineUninstallSteps steps(installFolder + L"\\", copyFolder, switches.waitingProcess.value_or(0),
                                    UninstallLog, progress);
        return RunUninstall(steps, entries, keepSettings, createdLevels);
    };
    if (Silent) return Finish(removal(!switches.purge, [](int) {}).ExitCode());

    auto* form = Application().CreateForm<TUninstallForm>();
    int code = kExitCancelled;
    form->Prepare(shownFolder, [&](bool keepSettings, const std::function<void(int)>& progress) {
        const UninstallReport report = removal(keepSettings, progress);
        code = report.ExitCode();
        return DoneLines(report, installFolder);
    });
    Application().Run();
    if (!form->Confirmed()) UninstallLog.Note("cancelled", "the window closed before the uninstall");
    return Finish(code);
}

int Run() {
    const UninstallCommandLine commandLine = ParseUninstallCommandLine(GetCommandLineW());
    const UninstallSwitches& switches = commandLine.switches;
    Silent = switches.silent;
    if (switches.help && commandLine.Good()) {
        ShowMessageBox(nullptr, kHelp, kTitle, MB_OK | MB_ICONINFORMATION);
        return kExitRemoved;
    }
    if (!commandLine.Good()) {
        if (!Silent)
            ShowMessageBox(nullptr, Cp936OrQuestionMarks(commandLine.error) + "\r\n\r\n" + kHelp, kTitle,
                           MB_OK | MB_ICONWARNING);
        return kExitBadCommandLine;
    }
    if (!switches.installFolder) return RunFromInstallFolder(switches);
    return RunCopy(switches);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
    return Run();
}
