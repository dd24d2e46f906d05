#include "uninstall/UninstallRun.h"

#include "base/AnsiText.h"
#include "base/ProductNames.h"
#include "uninstall/InstalledEntries.h"

namespace vx {

int UninstallReport::ExitCode() const {
    if (!failed.empty()) return kExitFailed;
    return atRestart.empty() ? kExitRemoved : kExitRestartNeeded;
}

namespace {

// Removed last, and only when everything else went: the log and the program
// that can read it again.
bool IsKeptForRetry(std::string_view entry) {
    return SameAsciiNoCase(entry, kInstallLogName) || SameAsciiNoCase(entry, kUninstallerName);
}

void Remove(UninstallSteps& steps, const std::string& entry, UninstallReport& report) {
    switch (steps.RemoveFile(entry)) {
        case Removal::Removed:
        case Removal::Missing: break;
        case Removal::AtRestart: report.atRestart.push_back(entry); break;
        case Removal::Failed: report.failed.push_back(entry); break;
    }
    steps.StepDone("file " + entry);
}

// The listed files but the two kept for a retry; the settings files only
// when the player asks, listed or not (the product writes login.ini itself).
std::vector<std::string> FilesToRemove(const std::vector<std::string>& entries, bool keepSettings) {
    std::vector<std::string> files;
    for (const std::string& entry : entries)
        if (!IsKeptForRetry(entry) && !IsSettingsFile(entry)) files.push_back(entry);
    if (!keepSettings) {
        files.push_back(kConfigFileName);
        files.push_back(kLoginFileName);
    }
    return files;
}

// Links, the auto-start value and the product key: found by their names, so
// a rerun finds what is left of them.
void RemoveLinksAndValues(UninstallSteps& steps) {
    steps.RemoveLinks();
    steps.StepDone("links");
    steps.RemoveProductValues();
    steps.StepDone("product values");
}

}  // namespace

UninstallReport RunUninstall(UninstallSteps& steps, const std::vector<std::string>& entries, bool keepSettings,
                             unsigned createdLevels) {
    UninstallReport report;
    steps.StopRunningPrograms();
    steps.SetProgress(0);

    const std::vector<std::string> files = FilesToRemove(entries, keepSettings);
    const std::size_t total = files.size() + 1;
    for (std::size_t i = 0; i < files.size(); ++i) {
        Remove(steps, files[i], report);
        steps.SetProgress(static_cast<int>((i + 1) * 90 / total));
    }
    const bool atRestart = !report.atRestart.empty();
    for (const std::string& folder : FoldersOfEntries(entries)) steps.RemoveFolderIfEmpty(folder, atRestart);
    steps.StepDone("folders");
    if (!report.failed.empty()) {
        // Install.log, the uninstaller and its entry stay to try again.
        RemoveLinksAndValues(steps);
        steps.SetProgress(100);
        return report;
    }

    steps.MarkFilesRemoved();
    steps.StepDone("mark");
    Remove(steps, kInstallLogName, report);
    RemoveLinksAndValues(steps);
    steps.LeaveFinishingCommand(createdLevels);
    steps.StepDone("finishing command");
    Remove(steps, kUninstallerName, report);
    // A folder that stays holds something the install did not write, and
    // so do all the folders above it.
    for (unsigned level = 0; level < createdLevels; ++level) {
        const bool gone = steps.RemoveInstallFolderLevel(level, !report.atRestart.empty());
        steps.StepDone("level " + std::to_string(level));
        if (!gone) break;
    }
    steps.RemoveUninstallEntry();
    steps.StepDone("entry");
    steps.SetProgress(100);
    return report;
}

}  // namespace vx
