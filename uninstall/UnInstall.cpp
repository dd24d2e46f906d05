// The uninstaller's entry point. Started from the install folder (by the
// uninstall entry or the Start-menu link), it reads the switches, opens its
// log, checks Install.log, and removes the install silently or through its
// window. Its own running file moves to a folder of its own on the same
// drive when its turn comes, so that the install folder can go too.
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
#include "run/InstallLog.h"
#include "system/RemovalSteps.h"
#include "uninstall/AsideFolder.h"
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
constexpr char kNoInstallLog[] =
    "安装记录文件 Install.log 缺失、为空或不完整，无法确定要删除哪些文件，本次卸载没有删除任何文件。"
    "请重新安装 VEvored 后再卸载。";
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
    "6\t安装记录 Install.log 缺失、为空或不完整，没有删除任何文件\r\n"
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

void Note(const std::string& what, const std::string& detail) { UninstallLog.Note(what, detail); }

// A box where there is a person; the log has it either way.
void Tell(const std::string& text, UINT icon) {
    UninstallLog.Message(kTitle, text, !Silent);
    if (!Silent) ShowMessageBox(nullptr, text, kTitle, MB_OK | icon);
}

// The folder the uninstaller's own file moved to, once made.
std::wstring AsideFolder;

int Finish(int code) {
    UninstallLog.Note("exit code", std::to_string(code));
    if (!AsideFolder.empty()) LeaveAsideFolderRemoval(AsideFolder, Note);
    return code;
}

std::wstring FolderOf(const std::wstring& path) { return path.substr(0, path.find_last_of(L'\\') + 1); }

// The log of /LOG=, a relative name taken from the folder the caller started
// this in (the working folder, not yet changed). False when it cannot be made.
bool OpenUninstallLog(const std::wstring& path) {
    LogFile file(path);
    if (!file.IsOpen()) return false;
    UninstallLog.Open(std::make_unique<LogFileOutput>(std::move(file)), &LocalTimeText);
    return true;
}

bool AnotherUninstallerRuns() {
    // The handle stays open until the process ends.
    const HANDLE mutex = CreateMutexW(nullptr, FALSE, Cp936ToWide(kMutexName).c_str());
    return mutex && GetLastError() == ERROR_ALREADY_EXISTS;
}

// What Install.log lists, or why nothing may be removed (an exit code).
struct InstallRecord {
    std::vector<std::string> entries;
    int refusal = 0;
};

// A log that is missing, empty, cut short or unreadable cannot say what to
// remove: nothing is. Unless an earlier run marked that it had removed every
// file the log listed, just before the log went: then this run finishes.
InstallRecord ReadInstallRecord(const std::wstring& installFolder) {
    bool found = false;
    const std::string text = ReadSmallFile(installFolder + L"\\" + Cp936ToWide(kInstallLogName), found);
    const std::string damage = found ? InstallLogDamage(text) : "missing or unreadable";
    if (!damage.empty()) {
        if (FilesRemovedMarkOf(installFolder)) {
            Note("Install.log", damage + "; an earlier run removed every file it listed: finishing that run");
            return {};
        }
        Note("Install.log refused", damage);
        Tell(kNoInstallLog, MB_ICONSTOP);
        return {{}, kExitNoInstallLog};
    }
    try {
        InstallRecord record{ParseInstalledEntries(text)};
        Note("Install.log", std::to_string(record.entries.size()) + " entries");
        return record;
    } catch (const RefusedInstallLog& refused) {
        Note("Install.log refused", refused.what());
        Tell(kRefusedLog, MB_ICONSTOP);
        return {{}, kExitBadCommandLine};
    }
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

// The removal with its steps on this machine. An error thrown on the way
// ends it as a failure, said in the log and on the done page.
struct RemovalResult {
    int exitCode;
    std::vector<std::string> doneLines;
};

RemovalResult Remove(const std::wstring& installFolder, const InstallRecord& record, bool keepSettings,
                     const std::function<void(int)>& progress) {
    try {
        Note("settings files", keepSettings ? "kept" : "removed");
        const unsigned createdLevels = CreatedFolderLevelsOf(installFolder);
        Note("folder levels the install created", std::to_string(createdLevels));
        const auto makeAsideFolder = [&installFolder] { return AsideFolder = MakeAsideFolder(installFolder, Note); };
        MachineUninstallSteps steps(installFolder + L"\\", makeAsideFolder, UninstallLog, progress);
        const UninstallReport report = RunUninstall(steps, record.entries, keepSettings, createdLevels);
        return {report.ExitCode(), DoneLines(report, installFolder)};
    } catch (const std::exception& error) {
        Note("uninstall FAILED", error.what());
        return {kExitFailed, {"卸载未完成", "卸载时出错：" + std::string(error.what())}};
    }
}

// The window: confirmation, progress, done. Closed before the uninstall
// button, it ends as cancelled.
int RemoveInWindow(const std::wstring& installFolder, const InstallRecord& record) {
    auto* form = Application().CreateForm<TUninstallForm>();
    int code = kExitCancelled;
    form->Prepare(Cp936OrQuestionMarks(installFolder), [&](bool keepSettings, const std::function<void(int)>& progress) {
        RemovalResult result = Remove(installFolder, record, keepSettings, progress);
        code = result.exitCode;
        return std::move(result.doneLines);
    });
    Application().Run();
    if (!form->Confirmed()) Note("cancelled", "the window closed before the uninstall");
    return code;
}

int Run() {
    const UninstallCommandLine commandLine = ParseUninstallCommandLine(GetCommandLineW());
    const UninstallSwitches& switches = commandLine.switches;
    Silent = switches.silent;
    if (switches.help && commandLine.Good() && !Silent) {
        ShowMessageBox(nullptr, kHelp, kTitle, MB_OK | MB_ICONINFORMATION);
        return kExitRemoved;
    }
    if (AnotherUninstallerRuns()) {
        // The /LOG= file may be the running copy's own log: it is not touched.
        Tell(kAlreadyRunning, MB_ICONWARNING);
        return kExitAlreadyRunning;
    }
    // Opened whenever /LOG= could be read, also to say why the line is bad.
    const bool logged = !switches.logFile || OpenUninstallLog(*switches.logFile);
    Note("uninstaller started", Cp936OrQuestionMarks(GetCommandLineW()));
    if (!commandLine.Good()) {
        Note("bad command line", Cp936OrQuestionMarks(commandLine.error));
        if (!Silent)
            ShowMessageBox(nullptr, Cp936OrQuestionMarks(commandLine.error) + "\r\n\r\n" + kHelp, kTitle,
                           MB_OK | MB_ICONWARNING);
        return Finish(kExitBadCommandLine);
    }
    if (!logged) {
        Tell(kNoLogFile, MB_ICONSTOP);
        return kExitBadCommandLine;
    }
    if (switches.help) {
        Note("help asked (silent, not shown)", "");
        return Finish(kExitRemoved);
    }
    // The install folder must not stay this process's working folder: a
    // folder in use cannot be removed.
    SetCurrentDirectoryW(SystemProgramsFolder().c_str());
    std::wstring installFolder = FolderOf(FileSource::OwnPath());
    installFolder.pop_back();
    Note("install folder", Cp936OrQuestionMarks(installFolder));
    const InstallRecord record = ReadInstallRecord(installFolder);
    if (record.refusal != 0) return Finish(record.refusal);

    Application().Initialize();
    Application().SetTitle(kTitle);
    if (Silent) return Finish(Remove(installFolder, record, !switches.purge, [](int) {}).exitCode);
    return Finish(RemoveInWindow(installFolder, record));
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
    return Run();
}
