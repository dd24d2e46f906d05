// The setup program's entry point: command line, single instance, package
// tags, installed copy, then the wizard (shown) or a hidden install.
#include <windows.h>

#include <cstdlib>

#include "base/PackageError.h"
#include "platform/TextCp936.h"
#include "platform/win/Application.h"
#include "platform/win/Files.h"
#include "startup/ErrorText.h"
#include "startup/HelpText.h"
#include "startup/RunReport.h"
#include "startup/uComm.h"
#include "wizard/PathRules.h"
#include "wizard/uMain.h"

using namespace vx::win;
using vx::ExitCode;

namespace {

constexpr char kMutexName[] = "VEvored安装包";
constexpr char kAlreadyRunning[] = "VEvored安装包已经运行.";
constexpr char kBadFolder[] = "安装路径错误，请选择！";
constexpr char kNoticeCaption[] = "提示信息";
constexpr char kNoLogFile[] = "无法创建安装日志文件。";

// Only the system folder is searched for DLLs: a DLL planted beside the setup
// program (a Downloads folder) is never loaded.
void RestrictDllSearch() {
    SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
}

// Runs a check of the package; a damaged package is reported and refused.
bool Checked(void (*check)()) {
    try {
        check();
        return true;
    } catch (const vx::PackageError& error) {
        SetupLog.Note("package check failed", error.what());
        ReportMessage(nullptr, UserErrorText(error), kSystemCaption, MB_OK | MB_ICONSTOP);
        return false;
    }
}

int Finish(ExitCode code) {
    SetupLog.Exit(code);
    return static_cast<int>(code);
}

std::string Cp936OrQuestionMarks(const std::wstring& text) {
    std::string out;
    for (const wchar_t c : text) out += vx::WideToCp936(std::wstring(1, c)).value_or("?");
    return out;
}

// The /D= folder after the path rules; none when they refuse it.
std::optional<std::string> FolderFromCommandLine(const std::wstring& typed) {
    const auto cp936 = vx::WideToCp936(typed);
    if (!cp936) return std::nullopt;
    return vx::InstallFolderFor(*cp936);
}

ExitCode RefuseFolder(const std::string& why) {
    SetupLog.Note("install folder refused", why);
    ReportMessage(nullptr, kBadFolder, kNoticeCaption, MB_OK | MB_ICONWARNING);
    return ExitCode::BadCommandLine;
}

std::string HiddenInstallReason() {
    if (IsSilentInstall()) return "silent install (/S)";
    if (OverwriteInstall) return "unattended install over the older copy in " + PreviousInstallDir;
    return "unattended install (package marker " + GameInfo.AZFS + ")";
}

int Run() {
    const vx::CommandLineResult commandLine = vx::ParseCommandLine(GetCommandLineW());
    Switches = commandLine.switches;
    if (Switches.help && commandLine.Good()) {
        Application().MessageBox(HelpText(), kAppTitle, MB_OK | MB_ICONINFORMATION);
        return static_cast<int>(ExitCode::Installed);
    }

    // The handle stays open until the process ends.
    const HANDLE mutex = CreateMutexW(nullptr, FALSE, vx::Cp936ToWide(kMutexName).c_str());
    const bool alreadyRunning = mutex && GetLastError() != 0;
    // A second copy given the first one's log file cannot open it: it then
    // tells only through its exit code.
    const bool logged = !Switches.logFile || OpenSetupLog(*Switches.logFile);
    SetupLog.Note("setup program started", Cp936OrQuestionMarks(GetCommandLineW()));
    if (alreadyRunning) {
        ReportMessage(nullptr, kAlreadyRunning, kSystemCaption, 0);
        return Finish(ExitCode::AlreadyRunning);
    }
    if (!commandLine.Good()) {
        const std::string error = Cp936OrQuestionMarks(commandLine.error);
        SetupLog.Note("bad command line", error);
        if (!IsSilentInstall())
            Application().MessageBox(error + "\r\n\r\n" + HelpText(), kAppTitle, MB_OK | MB_ICONWARNING);
        return Finish(ExitCode::BadCommandLine);
    }
    if (!logged) {
        ReportMessage(nullptr, kNoLogFile, kSystemCaption, MB_OK | MB_ICONSTOP);
        return Finish(ExitCode::BadCommandLine);
    }
    if (Switches.folder) {
        CommandLineFolder = FolderFromCommandLine(*Switches.folder);
        if (!CommandLineFolder)
            return Finish(RefuseFolder("not an absolute folder: " + Cp936OrQuestionMarks(*Switches.folder)));
    }

    Application().Initialize();
    // The trailer decides what kind of run this is; a malformed one ends the
    // program before anything else.
    if (!Checked(ReadPackageTags)) return Finish(ExitCode::DamagedPackage);
    try {
        if (RunInstalledCopy()) return Finish(ExitCode::Installed);
    } catch (const std::exception& error) {
        ReportMessage(nullptr, error.what(), kAppTitle, MB_OK | MB_ICONSTOP);
        return Finish(ExitCode::Failed);
    }
    // Only an install needs the package: a damaged one does not stop a current
    // installed copy from starting.
    if (!Checked(CheckPackageLayout)) return Finish(ExitCode::DamagedPackage);
    if (IsHiddenInstall()) {
        SetupLog.Note("decision", HiddenInstallReason());
        // A hidden install cannot ask again: the folder must be usable now.
        if (CommandLineFolder && !ForceDirectories(*CommandLineFolder))
            return Finish(RefuseFolder("cannot create " + *CommandLineFolder));
    } else {
        SetupLog.Note("decision", "wizard shown");
    }
    if (CommandLineFolder) SetupLog.Note("install folder from the command line", *CommandLineFolder);

    Application().ShowMainForm = !IsHiddenInstall();
    Application().SetTitle(kAppTitle);
    TMain_Frm* form = nullptr;
    try {
        form = Application().CreateForm<TMain_Frm>();
        if (!IsHiddenInstall()) form->DressInPictures();
    } catch (const std::exception& error) {
        // A form that cannot be built (a damaged picture, one that cannot be
        // decoded) is reported like any other error.
        ReportMessage(nullptr, error.what(), kAppTitle, MB_OK | MB_ICONSTOP);
        return Finish(ExitCode::Failed);
    }
    if (CommandLineFolder) form->UseInstallFolder(*CommandLineFolder);
    Application().Run();
    return Finish(Outcome.Code());
}

}  // namespace

// The runtime's default end for an uncaught exception writes the exception's
// demangled type to a console this windowed program does not have; that
// demangler is 45 KB of the program. Ending at once is what the user sees
// either way.
namespace __gnu_cxx {
void __verbose_terminate_handler() { std::abort(); }
}  // namespace __gnu_cxx

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    RestrictDllSearch();
    return Run();
}
