// The install run and the start timer that begins it in a hidden install.
#include "engine/package/PackageError.h"
#include "platform/win/Application.h"
#include "startup/ErrorText.h"
#include "startup/RunReport.h"
#include "startup/uComm.h"
#include "wizard/uMain.h"

using namespace vx::win;

namespace {
constexpr char kMainProgramName[] = "VazErevor.exe";
constexpr char kUpdaterName[] = "zqbupd.exe";
constexpr char kTipProgram[] = "\\zqtip.exe";
constexpr int kFinishPage = 3;
}  // namespace

void TMain_Frm::Timer1Timer() {
    Timer1->SetEnabled(false);
    if (!IsHiddenInstall()) return;
    if (OverwriteInstall && !CommandLineFolder) SetupPath_edt->SetText(PreviousInstallDir);
    try {
        RunInstall();
    } catch (const std::exception& error) {
        // Nobody sees the hidden window: say what went wrong (the outcome
        // holds the failure for the exit code) instead of waiting forever.
        ReportMessage(Handle(), UserErrorText(error), Application().Title(), MB_OK | MB_ICONSTOP);
        Close();
    }
}

void TMain_Frm::RunInstall() {
    SetupLog.Note("install run started", SetupPath_edt->Text());
    try {
        RunInstallSteps();
    } catch (const std::exception& error) {
        Outcome.Failed(dynamic_cast<const vx::PackageError*>(&error) != nullptr);
        SetupLog.Note("install run failed", error.what());
        throw;
    }
}

void TMain_Frm::RunInstallSteps() {
    KillProcessByName(kMainProgramName);
    KillProcessByName(kUpdaterName);
    if (Cancelled) return SetupLog.Note("install run cancelled");
    ExtractPackage();
    if (Cancelled) return SetupLog.Note("install run cancelled");
    UnpinTaskbarShortcut();
    CreateStartMenuShortcut();
    CreateUninstallShortcut();
    if (RzCheckBox2->Checked()) CreateDesktopShortcut();
    if (RzCheckBox3->Checked()) CreateQuickLaunchShortcut();
    WriteRegistryEntries();
    if (IsSilentInstall())
        SetupLog.Note("no program started", "silent install");
    else if (IsUnattendedInstall())
        StartInstalledProgram(MainProgramPath(), "start");
    else
        StartInstalledProgram(SetupPath_edt->Text() + kTipProgram, kProductName);
    WriteUserConfig();
    Outcome.Completed();
    SetupLog.Note("install run completed", Outcome.SomeEntryFailed() ? "some files could not be written" : "");
    if (IsHiddenInstall()) Close();
    PageControl1->SetActivePageIndex(kFinishPage);
}
