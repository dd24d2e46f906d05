#pragma once
// The install run: the steps in their fixed order, with the two tests of the
// cancelled flag. The wizard form performs the steps; tests record them.
#include <string>

#include "engine/InstallHost.h"

namespace vx {

class InstallSteps {
public:
    virtual ~InstallSteps() = default;
    virtual void KillProcessByName(const std::string& exeName) = 0;
    virtual void ExtractPackage() = 0;
    virtual void UnpinTaskbarShortcut() = 0;
    virtual void CreateStartMenuShortcut() = 0;
    virtual void CreateUninstallShortcut() = 0;
    virtual void CreateDesktopShortcut() = 0;
    virtual void CreateQuickLaunchShortcut() = 0;
    virtual void WriteRegistryEntries() = 0;
    virtual void StartInstalledProgram(const std::string& file, const std::string& parameters) = 0;
    virtual void WriteUserConfig() = 0;
    // From here the installed copy counts as current (see ExtractPayload).
    virtual void MarkInstallComplete() = 0;
    virtual void CloseMainWindow() = 0;
    virtual void ShowFinishPage() = 0;
};

// Runs every step. An error of a step ends the run and propagates.
void RunInstallSteps(InstallSteps& steps, InstallHost& host, bool unattended);

}  // namespace vx
