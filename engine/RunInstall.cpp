// The install run and the start timer that begins it in an unattended install.
#include "startup/uComm.h"
#include "wizard/uMain.h"

void TMain_Frm::Timer1Timer() {
    Timer1->SetEnabled(false);
    if (!IsUnattendedInstall()) return;
    if (OverwriteInstall) SetupPath_edt->SetText(PreviousInstallDir);
    RunInstall();
}

void TMain_Frm::RunInstall() {
    if (IsUnattendedInstall()) Close();
    PageControl1->SetActivePageIndex(3);
}
