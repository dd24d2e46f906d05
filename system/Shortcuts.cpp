// Start-menu, uninstall, desktop and quick-launch links, and taskbar pins.
#include <shlobj.h>

#include "platform/win/Files.h"
#include "platform/win/Registry.h"
#include "platform/win/Shell.h"
#include "startup/RunReport.h"
#include "startup/uComm.h"
#include "wizard/uMain.h"

using namespace vx::win;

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

// Saves a link and says so in the install log.
void SaveLink(ShellLinkFile& link, const std::string& file, const std::string& target) {
    if (link.Save(file)) SetupLog.LinkSaved(file, target);
    else SetupLog.Note("link FAILED", file);
}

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

}  // namespace

std::string TMain_Frm::MainProgramPath() const { return SetupPath_edt->Text() + kMainProgram; }

void TMain_Frm::GetProgramGroupFolder(std::string& folder) {
    const std::string programs = ProgramsFolder();
    // Without a Programs folder the group would land at the root of a drive:
    // leave the output unchanged instead.
    if (programs.empty()) return;
    const std::string group = programs + kProgramGroup;
    ForceDirectories(group);
    if (DirectoryExists(group)) folder = group;
}

void TMain_Frm::CreateDesktopShortcut() {
    ShellLinkFile link = LinkTo(MainProgramPath());
    const auto desktop = SpecialFolderPath(CSIDL_DESKTOPDIRECTORY);
    if (!desktop) return;
    const std::string file = *desktop + kLinkName;
    DeleteFileCp936(file);
    SaveLink(link, file, MainProgramPath());
}

void TMain_Frm::CreateStartMenuShortcut() {
    ShellLinkFile link = LinkTo(MainProgramPath());
    std::string group;
    GetProgramGroupFolder(group);
    if (!group.empty()) SaveLink(link, group + kStartLinkName, MainProgramPath());
}

void TMain_Frm::CreateUninstallShortcut() {
    const std::string uninstaller = SetupPath_edt->Text() + "\\uninstall.exe";
    ShellLinkFile link = LinkTo(uninstaller);
    std::string group;
    GetProgramGroupFolder(group);
    if (!group.empty()) SaveLink(link, group + kUninstallLinkName, uninstaller);
}

void TMain_Frm::CreateQuickLaunchShortcut() {
    const unsigned major = WindowsMajorVersion();
    ShellLinkFile link = LinkTo(MainProgramPath());
    const auto appData = SpecialFolderPath(CSIDL_APPDATA);
    if (!appData) return;
    const std::string quickLaunch = *appData + kQuickLaunch;
    if (!DirectoryExists(quickLaunch)) return;
    const std::string file = quickLaunch + kLinkName;
    DeleteFileCp936(file);
    SaveLink(link, file, MainProgramPath());
    if (major == kPinningMajorVersion) {
        DeleteFileCp936(*appData + kPinnedFolder + kLinkName);
        ShellExecuteCp936(nullptr, "TaskbarPin", file, std::nullopt, std::nullopt, SW_SHOW);
    }
}

void TMain_Frm::UnpinTaskbarShortcut() {
    const unsigned major = WindowsMajorVersion();
    const auto appData = SpecialFolderPath(CSIDL_APPDATA);
    if (major != kPinningMajorVersion || !appData) return;
    ShellExecuteCp936(nullptr, "TaskbarunPin", *appData + kPinnedFolder + kLinkName, std::nullopt, std::nullopt,
                      SW_SHOW);
}
