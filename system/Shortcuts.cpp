// Start-menu, uninstall, desktop and quick-launch links, and taskbar pins.
#include <shlobj.h>

#include "platform/win/Files.h"
#include "platform/win/Registry.h"
#include "platform/win/Shell.h"
#include "startup/RunReport.h"
#include "startup/uComm.h"
#include "system/SystemSteps.h"

namespace vx {

using namespace win;

namespace {

constexpr char kLinkName[] = "\\VEvored.lnk";
constexpr char kStartLinkName[] = "\\启动VEvored.lnk";
constexpr char kUninstallLinkName[] = "\\卸载.lnk";
constexpr char kQuickLaunch[] = "\\Microsoft\\Internet Explorer\\Quick Launch";
constexpr char kPinnedFolder[] = "\\Microsoft\\Internet Explorer\\Quick Launch\\User Pinned\\TaskBar";
constexpr char kShellFolders[] = "\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
constexpr char kProgramGroup[] = "\\VEvored";
constexpr unsigned kPinningMajorVersion = 6;

ShellLinkFile LinkTo(const std::string& target) { return ShellLinkFile(target, ExtractFilePath(target)); }

// The "Programs" folder of the current user, from the shell-folder key, or
// from the shell when the key does not have it.
std::string ProgramsFolder() {
    std::string folder;
    {
        TRegistry registry(HKEY_CURRENT_USER);
        if (registry.OpenKey(kShellFolders, true)) folder = registry.ReadString("Programs");
    }
    if (folder.empty()) folder = SpecialFolderPath(CSIDL_PROGRAMS).value_or(std::string{});
    return folder;
}

std::string MainProgramPath(const InstallHost& host) { return host.InstallFolder() + kMainProgram; }

// Saves a link and says so in the install log.
void SaveLink(ShellLinkFile& link, const std::string& file, const std::string& target) {
    if (link.Save(file)) SetupLog.LinkSaved(file, target);
    else SetupLog.Note("link FAILED", file);
}

}  // namespace

void GetProgramGroupFolder(std::string& folder) {
    const std::string programs = ProgramsFolder();
    // Without a Programs folder the group would land at the root of a drive:
    // leave the output unchanged instead.
    if (programs.empty()) return;
    const std::string group = programs + kProgramGroup;
    ForceDirectories(group);
    if (DirectoryExists(group)) folder = group;
}

void CreateDesktopShortcut(const InstallHost& host) {
    ShellLinkFile link = LinkTo(MainProgramPath(host));
    const auto desktop = SpecialFolderPath(CSIDL_DESKTOPDIRECTORY);
    if (!desktop) return;
    const std::string file = *desktop + kLinkName;
    DeleteFileCp936(file);
    SaveLink(link, file, MainProgramPath(host));
}

void CreateStartMenuShortcut(const InstallHost& host) {
    ShellLinkFile link = LinkTo(MainProgramPath(host));
    std::string group;
    GetProgramGroupFolder(group);
    if (!group.empty()) SaveLink(link, group + kStartLinkName, MainProgramPath(host));
}

void CreateUninstallShortcut(const InstallHost& host) {
    const std::string uninstaller = host.InstallFolder() + "\\" + kUninstallerName;
    ShellLinkFile link = LinkTo(uninstaller);
    std::string group;
    GetProgramGroupFolder(group);
    if (!group.empty()) SaveLink(link, group + kUninstallLinkName, uninstaller);
}

void CreateQuickLaunchShortcut(const InstallHost& host) {
    const unsigned major = WindowsMajorVersion();
    ShellLinkFile link = LinkTo(MainProgramPath(host));
    const auto appData = SpecialFolderPath(CSIDL_APPDATA);
    if (!appData) return;
    const std::string quickLaunch = *appData + kQuickLaunch;
    if (!DirectoryExists(quickLaunch)) return;
    const std::string file = quickLaunch + kLinkName;
    DeleteFileCp936(file);
    SaveLink(link, file, MainProgramPath(host));
    if (major == kPinningMajorVersion) {
        DeleteFileCp936(*appData + kPinnedFolder + kLinkName);
        ShellExecuteCp936(nullptr, "TaskbarPin", file, std::nullopt, std::nullopt, SW_SHOW);
    }
}

void UnpinTaskbarShortcut() {
    const unsigned major = WindowsMajorVersion();
    const auto appData = SpecialFolderPath(CSIDL_APPDATA);
    if (major != kPinningMajorVersion || !appData) return;
    ShellExecuteCp936(nullptr, "TaskbarunPin", *appData + kPinnedFolder + kLinkName, std::nullopt, std::nullopt,
                      SW_SHOW);
}

}  // namespace vx
