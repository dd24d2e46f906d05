#include "engine/InstallRun.h"

#include "base/ProductNames.h"

namespace vx {

void RunInstallSteps(InstallSteps& steps, InstallHost& host, bool unattended) {
    steps.KillProcessByName(kMainProgramName);
    steps.KillProcessByName(kUpdaterName);
    if (host.Cancelled()) return;
    steps.ExtractPackage();
    if (host.Cancelled()) return;
    steps.UnpinTaskbarShortcut();
    steps.CreateStartMenuShortcut();
    steps.CreateUninstallShortcut();
    if (host.Chosen(InstallChoice::DesktopShortcut)) steps.CreateDesktopShortcut();
    if (host.Chosen(InstallChoice::QuickLaunch)) steps.CreateQuickLaunchShortcut();
    steps.WriteRegistryEntries();
    if (unattended)
        steps.StartInstalledProgram(host.InstallFolder() + kMainProgram, "start");
    else
        steps.StartInstalledProgram(host.InstallFolder() + "\\" + kTipProgramName, kProductName);
    steps.WriteUserConfig();
    steps.MarkInstallComplete();
    if (unattended) steps.CloseMainWindow();
    steps.ShowFinishPage();
}

}  // namespace vx
