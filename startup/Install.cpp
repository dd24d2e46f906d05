// The setup program's entry point: command line, single instance, package
// tags, installed copy, then the wizard (shown) or a hidden install.
#include <windows.h>

#include <algorithm>
#include <cstdlib>

#include "base/PackageError.h"
#include "platform/TextCp936.h"
#include "platform/win/Application.h"
#include "platform/win/Files.h"
#include "platform/win/FolderTree.h"
#include "platform/win/PathCompare.h"
#include "platform/win/Registry.h"
#include "run/ErrorText.h"
#include "run/RunReport.h"
#include "run/SpaceCheck.h"
#include "run/uComm.h"
#include "startup/HelpText.h"
#include "system/CreatedFolders.h"
#include "wizard/PathRules.h"
#include "wizard/WizardPictures.h"
#include "wizard/uMain.h"

using namespace vx::win;
using vx::ExitCode;
using vx::Cp936OrQuestionMarks;

namespace {

constexpr char kMutexName[] = "VEvored安装包";
constexpr char kAlreadyRunning[] = "VEvored安装包已经运行.";
constexpr char kNoLogFile[] = "无法创建安装日志文件。";
constexpr char kFolderCharacter[] = "路径中有无法使用的字符。";
constexpr char kFolderEnding[] = "文件夹名称不能以空格或句点结尾。";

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
    // A log asked for but cut short (its disk ran full) fails the run, so
    // that the administrator does not read a partial log as the whole story.
    if (SetupLog.Broken() && code == ExitCode::Installed) code = ExitCode::Failed;
    return static_cast<int>(code);
}

// The /D= folder after the path rules, or why it cannot be used: the log's
// reason in UTF-8 and a line for the message box.
struct FolderChoice {
    std::optional<std::string> folder;  // code page 936
    std::string whyNot;                 // UTF-8
    std::string boxLine;                // code page 936
};

FolderChoice FolderFromCommandLine(std::wstring typed) {
    // Windows takes "/" between folders as well as "\".
    std::replace(typed.begin(), typed.end(), L'/', L'\\');
    const std::string shown = "\"" + vx::WideToUtf8(typed) + "\"";
    // The product's programs keep their folder in code page 936 texts: a
    // folder they cannot name would install a product that cannot start.
    for (const wchar_t c : typed)
        if (!vx::WideToCp936(std::wstring(1, c)))
            return {std::nullopt,
                    "the folder name " + shown + " cannot be used: \"" + vx::WideToUtf8(std::wstring(1, c)) +
                        "\" is not in code page 936 (Simplified Chinese), the text the product's programs use for"
                        " their folder",
                    kFolderCharacter};
    // Windows drops a blank or a dot at the end of a folder name: the folder
    // made would not be the one named.
    for (std::size_t end = typed.find(L'\\'); ; end = typed.find(L'\\', end + 1)) {
        const std::size_t at = end == std::wstring::npos ? typed.size() : end;
        if (at > 0 && (typed[at - 1] == L' ' || typed[at - 1] == L'.') && !(at >= 2 && typed[at - 2] == L'.' && typed[at - 1] == L'.'))
            return {std::nullopt, "the folder name " + shown + " cannot be used: a folder name ends in a blank or a dot,"
                                  " which Windows drops", kFolderEnding};
        if (end == std::wstring::npos) break;
    }
    auto folder = vx::InstallFolderFor(*vx::WideToCp936(typed));
    if (!folder) return {std::nullopt, "not an absolute folder: " + shown, {}};
    return {std::move(folder), {}, {}};
}

ExitCode RefuseFolder(const std::string& whyUtf8, const std::string& boxLine = {}) {
    SetupLog.NoteUtf8("install folder refused", whyUtf8);
    ReportMessage(nullptr, boxLine.empty() ? std::string(kBadFolderText) : std::string(kBadFolderText) + "\r\n" + boxLine,
                  kNoticeCaption, MB_OK | MB_ICONWARNING);
    return ExitCode::BadCommandLine;
}

// The installed copy is current. When /D= named another folder than the one
// it is in, nothing was installed where asked: a script must not take that
// for an install.
ExitCode CurrentCopyOutcome() {
    if (!CommandLineFolder) return ExitCode::Installed;
    const auto installed = ReadMachineText(kProductKey, "path");
    if (!installed || SamePath(*installed, vx::Cp936ToWide(*CommandLineFolder))) return ExitCode::Installed;
    SetupLog.NoteUtf8("nothing installed",
                      "this release is already installed in " + vx::WideToUtf8(*installed) + ", not in " +
                          vx::Cp936ToUtf8(*CommandLineFolder) +
                          " (/D=); to move it there, uninstall the installed copy first");
    return ExitCode::InstalledElsewhere;
}

// An update applies to the installed copy only: /D= naming another folder
// is refused before anything is written.
ExitCode UpdateElsewhere() {
    SetupLog.NoteUtf8("nothing written", "this update applies to the installed copy in " +
                                             vx::Cp936ToUtf8(PreviousInstallDir) + ", not to " +
                                             vx::Cp936ToUtf8(*CommandLineFolder) + " (/D=)");
    ReportMessage(nullptr, kNotTheBaseText, kNoticeCaption, MB_OK | MB_ICONWARNING);
    return ExitCode::NotTheBase;
}

// A full setup built on Update.exe, which has no wizard to show (the package
// builder refuses to make one): said plainly, rather than an empty window.
ExitCode NoWizardToShow() {
    SetupLog.Note("nothing installed", "this setup program is Update.exe, the one of update setups, and carries no"
                                       " wizard; full setups are built on Install.exe");
    ReportMessage(nullptr, kNoWizardText, kSystemCaption, MB_OK | MB_ICONSTOP);
    return ExitCode::DamagedPackage;
}

std::string HiddenInstallReason() {
    if (UpdateSetup) return "update of the copy in " + PreviousInstallDir;
    if (IsSilentInstall()) return "silent install (/S)";
    if (RepairingCopy) return "unattended repair of the copy in " + PreviousInstallDir + " (files not as installed)";
    if (OverwriteInstall) return "unattended install over the older copy in " + PreviousInstallDir;
    return "unattended install (package marker " + GameInfo.AZFS + ")";
}

int Run() {
    const vx::CommandLineResult commandLine = vx::ParseCommandLine(GetCommandLineW());
    Switches = commandLine.switches;
    if (Switches.help && commandLine.Good() && !IsSilentInstall()) {
        Application().MessageBox(HelpText(), kAppTitle, MB_OK | MB_ICONINFORMATION);
        return static_cast<int>(ExitCode::Installed);
    }

    // The handle stays open until the process ends.
    const HANDLE mutex = CreateMutexW(nullptr, FALSE, vx::Cp936ToWide(kMutexName).c_str());
    if (mutex && GetLastError() == ERROR_ALREADY_EXISTS) {
        // The /LOG= file may be the running copy's own log: it is not touched.
        ReportMessage(nullptr, kAlreadyRunning, kSystemCaption, 0);
        return static_cast<int>(ExitCode::AlreadyRunning);
    }
    // The log is opened only once the line is known to be good, or to say
    // why it is not; a file that cannot be opened is then told by a box or
    // the exit code.
    const bool logged = !Switches.logFile || OpenSetupLog(*Switches.logFile);
    SetupLog.NoteUtf8("setup program started", vx::WideToUtf8(GetCommandLineW()));
    if (!commandLine.Good()) {
        const std::string error = Cp936OrQuestionMarks(commandLine.error);
        SetupLog.NoteUtf8("bad command line", vx::WideToUtf8(commandLine.error));
        if (!IsSilentInstall())
            Application().MessageBox(error + "\r\n\r\n" + HelpText(), kAppTitle, MB_OK | MB_ICONWARNING);
        return Finish(ExitCode::BadCommandLine);
    }
    if (!logged) {
        ReportMessage(nullptr, kNoLogFile, kSystemCaption, MB_OK | MB_ICONSTOP);
        return Finish(ExitCode::BadCommandLine);
    }
    if (Switches.help) {
        // /S /? shows nothing: the help is only noted in the log, if any.
        SetupLog.Note("help asked (silent, not shown)");
        return Finish(ExitCode::Installed);
    }
    if (Switches.folder) {
        const FolderChoice choice = FolderFromCommandLine(*Switches.folder);
        CommandLineFolder = choice.folder;
        if (!CommandLineFolder) return Finish(RefuseFolder(choice.whyNot, choice.boxLine));
    }

    // The trailer decides what kind of run this is; a malformed one ends the
    // program before anything else.
    if (!Checked(ReadPackageTags)) return Finish(ExitCode::DamagedPackage);
    // An update decides by the releases its manifest names.
    if (UpdateSetup && !Checked(CheckPackageLayout)) return Finish(ExitCode::DamagedPackage);
    try {
        if (RunInstalledCopy())
            return Finish(UpdateRefused        ? ExitCode::NotTheBase
                          : NewerCopyInstalled ? ExitCode::NewerInstalled
                                               : CurrentCopyOutcome());
    } catch (const std::exception& error) {
        ReportMessage(nullptr, error.what(), kAppTitle, MB_OK | MB_ICONSTOP);
        return Finish(ExitCode::Failed);
    }
    // Only an install needs the package: a damaged one does not stop a current
    // installed copy from starting.
    if (!UpdateSetup && !Checked(CheckPackageLayout)) return Finish(ExitCode::DamagedPackage);
    if (UpdateSetup && CommandLineFolder && !SamePath(vx::Cp936ToWide(PreviousInstallDir), vx::Cp936ToWide(*CommandLineFolder)))
        return Finish(UpdateElsewhere());
    if (IsHiddenInstall()) {
        SetupLog.Note("decision", HiddenInstallReason());
        // A hidden install cannot ask again: the folder must be usable now,
        // and have the room, checked before it is created. A folder that
        // cannot be made leaves none of its parents behind.
        if (CommandLineFolder) {
            if (const auto shortage = SpaceShortage(*CommandLineFolder)) {
                ReportMessage(nullptr, *shortage, kNoticeCaption, MB_OK | MB_ICONWARNING);
                return Finish(ExitCode::DiskFull);
            }
            vx::NoteFolderBeforeCreating(*CommandLineFolder);
            if (!CreateFolderTree(vx::Cp936ToWide(*CommandLineFolder)))
                return Finish(RefuseFolder("cannot create " + vx::Cp936ToUtf8(*CommandLineFolder)));
        }
    } else {
        if (!CarriesWizardPictures()) return Finish(NoWizardToShow());
        SetupLog.Note("decision", "wizard shown");
    }
    if (CommandLineFolder) SetupLog.Note("install folder from the command line", *CommandLineFolder);

    Application().ShowMainForm = !IsHiddenInstall();
    Application().SetTitle(kAppTitle);
    TMain_Frm* form = nullptr;
    try {
        form = Application().CreateForm<TMain_Frm>();
        if (!IsHiddenInstall()) {
            Application().Initialize();  // the pictures decode through COM
            form->DressInPictures();
        }
    } catch (const std::exception& error) {
        // A form that cannot be built (a damaged picture, one that cannot be
        // decoded) is reported like any other error.
        ReportMessage(nullptr, error.what(), kAppTitle, MB_OK | MB_ICONSTOP);
        return Finish(ExitCode::Failed);
    }
    if (CommandLineFolder) form->UseInstallFolder(*CommandLineFolder);
    if (IsHiddenInstall()) Guarded([form] { form->PrepareHiddenRun(); });
    Application().Run();
    // A run that did not complete leaves no empty folder it made.
    if (!Outcome.RunCompleted()) vx::RemoveCreatedFoldersIfEmpty();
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
