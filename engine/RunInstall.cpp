// The install run and the start timer that begins it in an unattended install.
#include "platform/win/Application.h"
#include "startup/ErrorText.h"
#include "startup/uComm.h"
#include "wizard/uMain.h"

using namespace vx::win;

namespace {
constexpr char kMainProgramName[] = "VazErevor.exe";
constexpr char kUpdaterName[] = "zqbupd.exe";
constexpr char kTipProgram[] = "\\zqtip.exe";
constexpr int kFinishPage = 3;
constexpr int kUnattendedFailure = 1;
}  // namespace

void TMain_Frm::Timer1Timer() {
    Timer1->SetEnabled(false);
    if (!IsUnattendedInstall()) return;
    if (OverwriteInstall) SetupPath_edt->SetText(PreviousInstallDir);
    try {
        RunInstall();
    } catch (const std::exception& error) {
        // Nobody sees the hidden window: say what went wrong and end with a
        // failure status instead of waiting forever.
        Application().MessageBox(UserErrorText(error), Application().Title(), MB_OK | MB_ICONSTOP);
        Application().SetExitCode(kUnattendedFailure);
        Close();
    }
}

void TMain_Frm::RunInstall() {
    KillProcessByName(kMainProgramName);
    KillProcessByName(kUpdaterName);
    if (Cancelled) return;
    ExtractPackage();
    if (Cancelled) return;
    UnpinTaskbarShortcut();
    CreateStartMenuShortcut();
    CreateUninstallShortcut();
    if (RzCheckBox2->Checked()) CreateDesktopShortcut();
    if (RzCheckBox3->Checked()) CreateQuickLaunchShortcut();
    WriteRegistryEntries();
    if (IsUnattendedInstall())
        StartInstalledProgram(MainProgramPath(), "start");
    else
        StartInstalledProgram(SetupPath_edt->Text() + kTipProgram, kProductName);
    WriteUserConfig();
    if (IsUnattendedInstall()) Close();
    PageControl1->SetActivePageIndex(kFinishPage);
}
