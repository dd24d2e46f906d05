#pragma once
// The uninstall run: the steps in their fixed order over a narrow interface.
// The uninstaller's window or its silent run performs the steps; tests record
// them.
//
// The order is what makes a run cut short (killed, a power cut) finishable:
// until the uninstall entry goes, it starts something that completes the job.
// Install.log and the uninstaller stay until every listed file and folder is
// gone; a mark in the entry then says so, so that a rerun after Install.log
// went finishes; before the uninstaller's own file goes, the entry's commands
// become one that removes what is left without it (the file, the folder
// levels the install made, the entry).
#include <string>
#include <vector>

namespace vx {

enum class Removal {
    Removed,
    Missing,    // already gone: not a failure
    AtRestart,  // in use: scheduled for removal at the next restart
    Failed,
};

class UninstallSteps {
public:
    virtual ~UninstallSteps() = default;
    // Stops the product's programs that run from the install folder.
    virtual void StopRunningPrograms() = 0;
    // One file of the install folder, by its entry name.
    virtual Removal RemoveFile(const std::string& entry) = 0;
    // A folder of the install folder, by its entry name, only when it is
    // empty; when it is not and `atRestart`, its removal is scheduled for the
    // next restart, when the files scheduled in it are gone.
    virtual void RemoveFolderIfEmpty(const std::string& folder, bool atRestart) = 0;
    // The install folder (`level` 0) or the folder `level` levels above it,
    // in the same way. True when it went or was scheduled; false when it
    // stays (not empty, or no such folder).
    virtual bool RemoveInstallFolderLevel(unsigned level, bool atRestart) = 0;
    // Program group with its links, desktop and quick-launch links, taskbar pin.
    virtual void RemoveLinks() = 0;
    // The auto-start value and the product key.
    virtual void RemoveProductValues() = 0;
    // Marks in the uninstall entry, on the disk, that every listed file and
    // folder is gone.
    virtual void MarkFilesRemoved() = 0;
    // Makes the uninstall entry's commands remove, without the uninstaller,
    // what is left once its own file goes: that file, the `createdLevels`
    // folder levels (each once empty) and the entry itself.
    virtual void LeaveFinishingCommand(unsigned createdLevels) = 0;
    virtual void RemoveUninstallEntry() = 0;
    virtual void SetProgress(int percent) = 0;
    // Called after each step that changes the machine, with what it did
    // ("file data\a.dat", "Install.log", "entry"): a run may be cut short at
    // each of these points and must still be finishable.
    virtual void StepDone(const std::string& step) = 0;
};

struct UninstallReport {
    std::vector<std::string> atRestart;  // entries scheduled for the next restart
    std::vector<std::string> failed;     // entries that stayed for another reason
    // 0 removed, 1 something stayed, 3010 removed once the machine restarts.
    int ExitCode() const;
};

inline constexpr int kExitRemoved = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitCancelled = 3;
inline constexpr int kExitAlreadyRunning = 4;
inline constexpr int kExitBadCommandLine = 5;  // also a refused Install.log
// Install.log missing, empty, cut short or unreadable (and no mark that a
// run already removed the files): nothing removed, the entry stays.
inline constexpr int kExitNoInstallLog = 6;
inline constexpr int kExitRestartNeeded = 3010;

// Removes what `entries` (Install.log's names) list, the settings files
// unless `keepSettings`, every folder of the entries once it is empty, then
// Install.log, links and registry values, the uninstaller's own file, the
// `createdLevels` folder levels the install created (the install folder,
// then its parents), each once empty, up to the first that is not, and last
// the uninstall entry. Files the install did not write are never touched,
// nor a folder that was there before it. When some file failed, Install.log
// and the uninstaller stay with the uninstall entry, so the player can run
// it again. A rerun after Install.log went passes no entries.
UninstallReport RunUninstall(UninstallSteps& steps, const std::vector<std::string>& entries, bool keepSettings,
                             unsigned createdLevels);

}  // namespace vx
