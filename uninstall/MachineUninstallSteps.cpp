#include "uninstall/MachineUninstallSteps.h"

#include "base/AnsiText.h"
#include "base/FolderLevels.h"
#include "base/ProductNames.h"
#include "platform/TextCp936.h"
#include "platform/win/FileRemoval.h"
#include "platform/win/LongPath.h"
#include "platform/win/SystemError.h"
#include "system/RemovalSteps.h"

namespace vx {

using namespace win;

MachineUninstallSteps::MachineUninstallSteps(std::wstring installFolder, std::wstring tempFolder,
                                             unsigned long waiter, InstallLog& log, std::function<void(int)> progress)
    : installFolder_(std::move(installFolder)),
      tempFolder_(std::move(tempFolder)),
      waiter_(waiter),
      log_(log),
      progress_(std::move(progress)) {}

std::wstring MachineUninstallSteps::PathOf(const std::string& entry) const {
    std::wstring relative = Cp936ToWide(entry);
    for (wchar_t& c : relative)
        if (c == L'/') c = L'\\';
    return installFolder_ + relative;
}

std::string MachineUninstallSteps::Shown(const std::string& entry) const {
    return WideToCp936(installFolder_).value_or("?") + entry;
}

void MachineUninstallSteps::StopRunningPrograms() {
    StopProgramsIn(installFolder_, waiter_,
                   [this](const std::string& what, const std::string& detail) { log_.Note(what, detail); });
}

Removal MachineUninstallSteps::RemoveFile(const std::string& entry) {
    const std::wstring path = PathOf(entry);
    // The uninstaller that waits for this copy runs from its file there: a
    // running program's file cannot be deleted, but it can move to this
    // copy's temporary folder, which goes once both have ended.
    if (waiter_ != 0 && AsciiUpper(entry) == AsciiUpper(kUninstallerName) &&
        MoveFileAway(path, tempFolder_ + L"waiting-" + Cp936ToWide(kUninstallerName), installFolder_)) {
        log_.Note("file removed (moved to the temporary folder until the uninstaller ends)", Shown(entry));
        return Removal::Removed;
    }
    const FileRemovalResult result = RemoveFileOrScheduleIt(path, installFolder_);
    switch (result.outcome) {
        case FileRemoval::Removed: log_.Note("file removed", Shown(entry)); return Removal::Removed;
        case FileRemoval::Missing: log_.Note("file already gone", Shown(entry)); return Removal::Missing;
        case FileRemoval::AtRestart:
            log_.Note("file in use, scheduled for removal at restart", Shown(entry) + ": " + SystemErrorText(result.error));
            return Removal::AtRestart;
        // What the install wrote is not there: a link stands in its place or
        // in a folder's above it.
        case FileRemoval::LinkRemoved:
        case FileRemoval::LinkLeft: NoteLink(result, Shown(entry)); return Removal::Missing;
        case FileRemoval::Failed: break;
    }
    log_.FileFailed(Shown(entry), SystemErrorText(result.error));
    return Removal::Failed;
}

void MachineUninstallSteps::NoteLink(const FileRemovalResult& result, const std::string& entry) {
    log_.Note(result.outcome == FileRemoval::LinkRemoved ? "link removed (its target left alone)"
                                                         : "link left alone (nothing removed through it)",
              ShownPath936(result.link) + " (for " + entry + ")");
}

bool MachineUninstallSteps::RemoveFolder(const std::wstring& path, bool atRestart) {
    const std::string shown = WideToCp936(path).value_or("?");
    const FileRemovalResult result = win::RemoveFolderIfEmpty(path, installFolder_);
    switch (result.outcome) {
        case FileRemoval::Missing: return true;
        case FileRemoval::Removed: log_.Note("folder removed", shown); return true;
        case FileRemoval::LinkRemoved: NoteLink(result, shown); return true;
        case FileRemoval::LinkLeft: NoteLink(result, shown); return false;
        default: break;
    }
    if (atRestart && RemoveAtRestart(path)) {
        log_.Note("folder scheduled for removal at restart, once empty", shown);
        return true;
    }
    log_.Note("folder kept (not empty)", shown);
    return false;
}

void MachineUninstallSteps::RemoveFolderIfEmpty(const std::string& folder, bool atRestart) {
    RemoveFolder(PathOf(folder), atRestart);
}

bool MachineUninstallSteps::RemoveInstallFolderLevel(unsigned level, bool atRestart) {
    std::optional<std::wstring> folder = installFolder_.substr(0, installFolder_.size() - 1);
    for (unsigned up = 0; up < level && folder; ++up) folder = ParentFolder(*folder);
    // A drive's or a share's root is never the install's to remove.
    if (!folder || !ParentFolder(*folder)) return false;
    return RemoveFolder(*folder, atRestart);
}

void MachineUninstallSteps::RemoveLinks() {
    RemoveShortcuts(installFolder_, [this](const std::string& what, const std::string& detail) { log_.Note(what, detail); });
}

void MachineUninstallSteps::RemoveRegistryEntries(bool keepUninstallEntry) {
    vx::RemoveRegistryEntries(installFolder_, keepUninstallEntry,
                              [this](const std::string& what, const std::string& detail) { log_.Note(what, detail); });
}

}  // namespace vx
