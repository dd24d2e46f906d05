#pragma once
// The uninstall run's steps on this machine: files of the install folder,
// the product's programs, links and registry, each told in the log.
#include <functional>
#include <optional>
#include <string>

#include "platform/win/FileRemoval.h"
#include "run/InstallLog.h"
#include "uninstall/UninstallRun.h"

namespace vx {

class MachineUninstallSteps final : public UninstallSteps {
public:
    // `installFolder` ends in "\". `makeAsideFolder` makes a folder of this
    // process's own on the install folder's drive (ending in "\", or empty
    // when it cannot), where its running file moves to leave the install
    // folder.
    MachineUninstallSteps(std::wstring installFolder, std::function<std::wstring()> makeAsideFolder, InstallLog& log,
                          std::function<void(int)> progress);

    void StopRunningPrograms() override;
    Removal RemoveFile(const std::string& entry) override;
    void RemoveFolderIfEmpty(const std::string& folder, bool atRestart) override;
    bool RemoveInstallFolderLevel(unsigned level, bool atRestart) override;
    void RemoveLinks() override;
    void RemoveProductValues() override;
    void MarkFilesRemoved() override;
    void LeaveFinishingCommand(unsigned createdLevels) override;
    void RemoveUninstallEntry() override;
    void SetProgress(int percent) override { progress_(percent); }
    void StepDone(const std::string& step) override;

private:
    std::wstring PathOf(const std::string& entry) const;
    std::string Shown(const std::string& entry) const;
    // Removes a folder once empty, or schedules it; says which in the log.
    // True when it went, was already gone, or was scheduled.
    bool RemoveFolder(const std::wstring& path, bool atRestart);
    void NoteLink(const win::FileRemovalResult& result, const std::string& entry);
    // The install folder (0) or a folder above it; none past a drive's root.
    std::optional<std::wstring> FolderLevel(unsigned level) const;
    void Note(const std::string& what, const std::string& detail) { log_.Note(what, detail); }

    std::wstring installFolder_;
    std::function<std::wstring()> makeAsideFolder_;
    InstallLog& log_;
    std::function<void(int)> progress_;
};

}  // namespace vx
