#include "wizard/FormInstallHost.h"

#include "platform/win/Application.h"
#include "platform/win/Debug.h"
#include "platform/win/Shell.h"
#include "run/RunReport.h"
#include "wizard/uMain.h"

using namespace vx::win;

std::string FormInstallHost::InstallFolder() const { return form_.SetupPath_edt->Text(); }

bool FormInstallHost::Chosen(vx::InstallChoice choice) const {
    switch (choice) {
        case vx::InstallChoice::AutoStart: return form_.RzCheckBox1->Checked();
        case vx::InstallChoice::DesktopShortcut: return form_.RzCheckBox2->Checked();
        case vx::InstallChoice::QuickLaunch: return form_.RzCheckBox3->Checked();
    }
    return false;
}

void FormInstallHost::SetProgress(int percent) { form_.RzProgressBar2->SetPercent(percent); }

void FormInstallHost::Pump() { Application().ProcessMessages(); }

bool FormInstallHost::Cancelled() const { return form_.Cancelled; }

void FormInstallHost::BeyondCancel() { form_.Replacing = true; }

void FormInstallHost::StepNote(const std::string& text) { DebugNote(text); }

unsigned long long FormInstallHost::Milliseconds() const { return TickCount(); }

void FormInstallHost::Show(const std::string& text, const std::string& caption, vx::MessageKind kind) {
    const UINT icon = kind == vx::MessageKind::Warning ? MB_ICONEXCLAMATION : MB_ICONSTOP;
    // A warning is an entry that could not be written: the install is not whole.
    if (kind == vx::MessageKind::Warning) Outcome.EntryFailed();
    ReportMessage(form_.Handle(), text, caption, MB_OK | icon);
}

void FormInstallHost::DebugOutput(const std::string& text) { OutputDebugCp936(text); }
