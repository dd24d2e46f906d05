// Removing the links and the pin an install made.
#include <shlobj.h>

#include "platform/win/Files.h"
#include "platform/win/FileRemoval.h"
#include "platform/win/Registry.h"
#include "platform/win/Shell.h"
#include "platform/TextCp936.h"
#include "system/LinkNames.h"
#include "system/RemovalSteps.h"

namespace vx {

using namespace win;

namespace {

// The "Programs" folder the install used: the shell-folder key first, then
// the shell.
std::string ProgramsFolder() {
    std::string folder;
    {
        TRegistry registry(HKEY_CURRENT_USER);
        if (registry.OpenKey(kShellFoldersKey, false)) folder = registry.ReadString("Programs");
    }
    if (folder.empty()) folder = SpecialFolderPath(CSIDL_PROGRAMS).value_or(std::string{});
    return folder;
}

void RemoveLink(const std::string& file, const RemovalNote& note) {
    const FileRemovalResult result = RemoveFileOrScheduleIt(Cp936ToWide(file));
    if (result.outcome == FileRemoval::Removed) note("link removed", file);
    else if (result.outcome == FileRemoval::AtRestart) note("link scheduled for removal at restart", file);
    else if (result.outcome == FileRemoval::Failed) note("link NOT removed", file);
}

}  // namespace

void RemoveShortcuts(const RemovalNote& note) {
    const std::string programs = ProgramsFolder();
    if (!programs.empty()) {
        const std::string group = programs + kProgramGroupName;
        RemoveLink(group + kStartLinkName, note);
        RemoveLink(group + kUninstallLinkName, note);
        // Links a player put there stay, and so does the group then.
        if (DirectoryExists(group) && RemoveEmptyFolder(Cp936ToWide(group))) note("folder removed", group);
    }
    if (const auto desktop = SpecialFolderPath(CSIDL_DESKTOPDIRECTORY)) RemoveLink(*desktop + kMainLinkName, note);
    if (const auto appData = SpecialFolderPath(CSIDL_APPDATA)) {
        const std::string pin = *appData + kPinnedFolder + kMainLinkName;
        if (WindowsMajorVersion() == kPinningMajorVersion && FileExists(pin))
            ShellExecuteCp936(nullptr, "TaskbarunPin", pin, std::nullopt, std::nullopt, SW_HIDE);
        RemoveLink(pin, note);
        RemoveLink(*appData + kQuickLaunchFolder + kMainLinkName, note);
    }
}

}  // namespace vx
