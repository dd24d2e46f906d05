#pragma once
// The uninstall run's steps on this machine: files of the install folder,
// the product's programs, links and registry, each told in the log.
#include <functional>
#include <string>

#include "platform/win/FileRemoval.h"
#include "startup/InstallLog.h"
#include "uninstall/UninstallRun.h"

namespace vx {

class MachineUninstallSteps final : public UninstallSteps {
public:
    // `installFolder` and `tempFolder` end in "\"; `waiter` is the process
    // that started this copy and runs from the install folder's uninstaller.
    MachineUninstallSteps(std::wstring installFolder, std::wstring tempFolder, unsigned long waiter, InstallLog& log,
                          std::function<void(int)> progress);

    void StopRunningPrograms() override;
    Removal RemoveFile(const std::string& entry) override;
    void RemoveFolderIfEmpty(const std::string& folder, bool atRestart) override;
    bool RemoveInstallFolderLevel(unsigned level, bool atRestart) override;
    void RemoveLinks() override;
    void RemoveRegistryEntries(bool keepUninstallEntry) override;
    void SetProgress(int percent) override { progress_(percent); }

private:
    std::wstring PathOf(const std::string& entry) const;
    std::string Shown(const std::string& entry) const;
    // Removes a folder once empty, or schedules it; says which in the log.
    // True when it went, was already gone, or was scheduled.
    bool RemoveFolder(const std::wstring& path, bool atRestart);
    void NoteLink(const win::FileRemovalResult& result, const std::string& entry);

    std::wstring installFolder_, tempFolder_;
    unsigned long waiter_;
    InstallLog& log_;
    std::function<void(int)> progress_;
};

}  // namespace vx
