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
}

}  // namespace

UninstallReport RunUninstall(UninstallSteps& steps, const std::vector<std::string>& entries, bool keepSettings,
                             unsigned createdLevels) {
    UninstallReport report;
    steps.StopRunningPrograms();
    steps.SetProgress(0);

    // Settings files go only when the player asks, listed or not (the
    // product writes login.ini itself).
    std::vector<std::string> files;
    for (const std::string& entry : entries)
        if (!IsKeptForRetry(entry) && !IsSettingsFile(entry)) files.push_back(entry);
    if (!keepSettings) {
        files.push_back(kConfigFileName);
        files.push_back(kLoginFileName);
    }
    const std::size_t total = files.size() + 1;
    for (std::size_t i = 0; i < files.size(); ++i) {
        Remove(steps, files[i], report);
        steps.SetProgress(static_cast<int>((i + 1) * 90 / total));
    }
    const bool complete = report.failed.empty();
    if (complete) {
        Remove(steps, kUninstallerName, report);
        Remove(steps, kInstallLogName, report);
    }

    steps.RemoveLinks();
    steps.RemoveRegistryEntries(!complete);

    const bool atRestart = !report.atRestart.empty();
    for (const std::string& folder : FoldersOfEntries(entries)) steps.RemoveFolderIfEmpty(folder, atRestart);
    // A folder that stays holds something the install did not write, and
    // so do all the folders above it.
    for (unsigned level = 0; level < createdLevels; ++level)
        if (!steps.RemoveInstallFolderLevel(level, atRestart)) break;
    steps.SetProgress(100);
    return report;
}

}  // namespace vx
