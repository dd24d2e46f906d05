// Removing the links and the pin an install made: only those that point
// into the install folder. A link of the same name that points elsewhere
// (the player's own, another copy of the product) stays.
#include <shlobj.h>

#include "platform/TextCp936.h"
#include "platform/win/FileRemoval.h"
#include "platform/win/Files.h"
#include "platform/win/FolderTree.h"
#include "platform/win/PathCompare.h"
#include "platform/win/Shell.h"
#include "system/LinkNames.h"
#include "system/RemovalSteps.h"

namespace vx {

using namespace win;

namespace {

std::wstring Wide(const char* cp936) { return Cp936ToWide(cp936); }
std::string Shown(const std::wstring& path) { return Cp936OrQuestionMarks(path); }

// The "Programs" folder the install used: the shell-folder key first, then
// the shell.
std::optional<std::wstring> ProgramsFolder() {
    if (auto folder = ShellFolderValue(L"Programs")) return folder;
    return SpecialFolderPathWide(CSIDL_PROGRAMS);
}

// The install's own links, and no other: the link must point into the
// install folder.
class LinkRemoval {
public:
    LinkRemoval(std::wstring installFolder, const RemovalNote& note)
        : installFolder_(std::move(installFolder)), note_(note) {}

    // True when `link` exists and points into the install folder; a link
    // that points elsewhere, or cannot be read, is noted as kept.
    bool IsOurs(const std::wstring& link) const {
        if (!FileExistsWide(link)) return false;
        const auto target = ShellLinkTarget(link);
        if (target && IsInsideFolder(*target, installFolder_)) return true;
        note_("link kept (points elsewhere)", Shown(link) + (target ? " -> " + Shown(*target) : std::string{}));
        return false;
    }

    void Remove(const std::wstring& link) const {
        if (IsOurs(link)) Delete(link);
    }

    void Delete(const std::wstring& link) const {
        const FileRemovalResult result = RemoveFileOrScheduleIt(link);
        if (result.outcome == FileRemoval::Removed) note_("link removed", Shown(link));
        else if (result.outcome == FileRemoval::AtRestart) note_("link scheduled for removal at restart", Shown(link));
        else if (result.outcome == FileRemoval::Failed) note_("link NOT removed", Shown(link));
        // A file-system link stood at the shortcut's name: never its target.
        else if (result.outcome == FileRemoval::LinkRemoved) note_("link removed (its target left alone)", Shown(link));
        else if (result.outcome == FileRemoval::LinkLeft) note_("link left alone (nothing removed through it)", Shown(link));
    }

private:
    std::wstring installFolder_;
    const RemovalNote& note_;
};

}  // namespace

void RemoveShortcuts(const std::wstring& installFolder, const RemovalNote& note) {
    const LinkRemoval links(installFolder, note);
    if (const auto programs = ProgramsFolder()) {
        const std::wstring group = *programs + Wide(kProgramGroupName);
        links.Remove(group + Wide(kStartLinkName));
        links.Remove(group + Wide(kUninstallLinkName));
        // Links a player put there stay, and so does the group then.
        if (DirectoryExistsWide(group)) {
            if (RemoveEmptyFolder(group)) note("folder removed", Shown(group));
            else note("folder kept (not empty)", Shown(group));
        }
    }
    if (const auto desktop = SpecialFolderPathWide(CSIDL_DESKTOPDIRECTORY)) links.Remove(*desktop + Wide(kMainLinkName));
    if (const auto appData = SpecialFolderPathWide(CSIDL_APPDATA)) {
        const std::wstring pin = *appData + Wide(kPinnedFolder) + Wide(kMainLinkName);
        if (links.IsOurs(pin)) {
            if (WindowsMajorVersion() == kPinningMajorVersion)
                ShellExecuteWide(nullptr, L"TaskbarunPin", pin, std::nullopt, std::nullopt, SW_HIDE);
            links.Delete(pin);
        }
        links.Remove(*appData + Wide(kQuickLaunchFolder) + Wide(kMainLinkName));
    }
}

}  // namespace vx
