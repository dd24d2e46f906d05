// Start-menu, uninstall, desktop and quick-launch links, and taskbar pins.
#include <shlobj.h>

#include "platform/TextCp936.h"
#include "platform/win/Files.h"
#include "platform/win/FolderTree.h"
#include "platform/win/Registry.h"
#include "platform/win/Shell.h"
#include "platform/win/SystemError.h"
#include "run/RunReport.h"
#include "run/uComm.h"
#include "system/SystemSteps.h"

namespace vx {

using namespace win;

namespace {

constexpr char kLinkName[] = "\\VEvored.lnk";
constexpr char kStartLinkName[] = "\\启动VEvored.lnk";
constexpr char kUninstallLinkName[] = "\\卸载.lnk";
constexpr char kQuickLaunch[] = "\\Microsoft\\Internet Explorer\\Quick Launch";
constexpr char kPinnedFolder[] = "\\Microsoft\\Internet Explorer\\Quick Launch\\User Pinned\\TaskBar";
constexpr char kProgramGroup[] = "\\VEvored";
constexpr unsigned kPinningMajorVersion = 6;

ShellLinkFile LinkTo(const std::string& target) { return ShellLinkFile(target, ExtractFilePath(target)); }

// The folders of the system stay wide: a user named "Björn Søren" has folders
// code page 936 cannot write, and gets every link all the same. Only the
// product's own names (code page 936) are converted.
std::wstring Wide(const std::string& cp936) { return Cp936ToWide(cp936); }
std::string ForLog(const std::wstring& path) { return WideToUtf8(path); }

// The "Programs" folder of the current user, from the shell-folder key, or
// from the shell when the key does not have it.
std::optional<std::wstring> ProgramsFolder() {
    if (auto folder = ShellFolderValue(L"Programs")) return folder;
    return SpecialFolderPathWide(CSIDL_PROGRAMS);
}

std::string MainProgramPath(const InstallHost& host) { return host.InstallFolder() + kMainProgram; }

// A target a link cannot hold (a long install folder) makes no link and no
// group folder for it: the log says so.
bool CanLink(const ShellLinkFile& link, const std::string& target) {
    if (!link.HasTarget()) SetupLog.Note("link FAILED", "a link cannot hold the target " + target);
    return link.HasTarget();
}

// Saves a link and says so in the install log, also when it fails.
void SaveLink(ShellLinkFile& link, const std::wstring& file, const std::string& target) {
    if (link.Save(file)) SetupLog.NoteUtf8("link", ForLog(file) + " | -> " + Cp936ToUtf8(target));
    else SetupLog.NoteUtf8("link FAILED", ForLog(file) + " | -> " + Cp936ToUtf8(target));
}

void NoFolderForLink(const char* folder, const char* link) {
    SetupLog.Note("link FAILED", std::string(link) + ": the system names no " + folder + " folder");
}

// The product's Start-menu group, created when missing.
std::optional<std::wstring> ProgramGroup() {
    const auto programs = ProgramsFolder();
    // Without a Programs folder the group would land at the root of a drive.
    if (!programs) return std::nullopt;
    const std::wstring group = *programs + Wide(kProgramGroup);
    if (!CreateFolderTree(group)) {
        SetupLog.NoteUtf8("folder FAILED", ForLog(group));
        return std::nullopt;
    }
    return group;
}

}  // namespace

void GetProgramGroupFolder(std::string& folder) {
    const auto group = ProgramGroup();
    if (!group) return;
    if (const auto cp936 = WideToCp936(*group)) folder = *cp936;
}

void CreateDesktopShortcut(const InstallHost& host) {
    ShellLinkFile link = LinkTo(MainProgramPath(host));
    const auto desktop = SpecialFolderPathWide(CSIDL_DESKTOPDIRECTORY);
    if (!desktop) return NoFolderForLink("desktop", "VEvored.lnk");
    const std::wstring file = *desktop + Wide(kLinkName);
    SaveLink(link, file, MainProgramPath(host));  // replaces the old link in one step
}

void CreateStartMenuShortcut(const InstallHost& host) {
    ShellLinkFile link = LinkTo(MainProgramPath(host));
    if (!CanLink(link, MainProgramPath(host))) return;
    if (const auto group = ProgramGroup()) SaveLink(link, *group + Wide(kStartLinkName), MainProgramPath(host));
    else NoFolderForLink("Start-menu programs", kStartLinkName + 1);
}

void CreateUninstallShortcut(const InstallHost& host) {
    const std::string uninstaller = host.InstallFolder() + "\\" + kUninstallerName;
    ShellLinkFile link = LinkTo(uninstaller);
    if (!CanLink(link, uninstaller)) return;
    if (const auto group = ProgramGroup()) SaveLink(link, *group + Wide(kUninstallLinkName), uninstaller);
    else NoFolderForLink("Start-menu programs", kUninstallLinkName + 1);
}

void CreateQuickLaunchShortcut(const InstallHost& host) {
    const unsigned major = WindowsMajorVersion();
    ShellLinkFile link = LinkTo(MainProgramPath(host));
    const auto appData = SpecialFolderPathWide(CSIDL_APPDATA);
    if (!appData) return NoFolderForLink("application data", "VEvored.lnk");
    const std::wstring quickLaunch = *appData + Wide(kQuickLaunch);
    // Only Windows versions with a quick-launch bar have the folder.
    if (!DirectoryExistsWide(quickLaunch)) return;
    const std::wstring file = quickLaunch + Wide(kLinkName);
    SaveLink(link, file, MainProgramPath(host));  // replaces the old link in one step
    if (major == kPinningMajorVersion) {
        DeleteFileWide(*appData + Wide(kPinnedFolder) + Wide(kLinkName));
        if (const DWORD error = ShellExecuteWide(nullptr, L"TaskbarPin", file, std::nullopt, std::nullopt, SW_SHOW))
            SetupLog.NoteUtf8("pin FAILED", ForLog(file) + " | " + Cp936ToUtf8(SystemErrorText(error)));
    }
}

void UnpinTaskbarShortcut() {
    const unsigned major = WindowsMajorVersion();
    const auto appData = SpecialFolderPathWide(CSIDL_APPDATA);
    if (major != kPinningMajorVersion || !appData) return;
    ShellExecuteWide(nullptr, L"TaskbarunPin", *appData + Wide(kPinnedFolder) + Wide(kLinkName), std::nullopt,
                     std::nullopt, SW_SHOW);
}

}  // namespace vx
