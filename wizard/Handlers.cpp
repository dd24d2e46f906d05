// What the wizard's buttons do: navigation, the folder rules, install,
// cancel and close, and starting the installed program.
#include "platform/win/Files.h"
#include "platform/win/WindowChrome.h"
#include "run/ErrorText.h"
#include "run/RunReport.h"
#include "run/uComm.h"
#include "system/CreatedFolders.h"
#include "wizard/PathRules.h"
#include "wizard/uMain.h"

using namespace vx::win;

namespace {
constexpr int kOptionsPage = 1, kProgressPage = 2;
}  // namespace

std::string BrowseForFolder(const std::string& title, HWND owner) { return BrowseForFolderDialog(owner, title); }

void TMain_Frm::UseInstallFolder(const std::string& folder) {
    SetupPath_edt->SetText(folder);
    lbl1->SetCaption(folder);
}

void TMain_Frm::VxWinButton9Click(TObject*) {
    // Short of space: the options page, where another folder can be chosen.
    if (!EnoughSpaceFor(SetupPath_edt->Text())) return PageControl1->SetActivePageIndex(kOptionsPage);
    InstallOnProgressPage();
}

void TMain_Frm::InstallOnProgressPage() {
    PageControl1->SetActivePageIndex(kProgressPage);
    Application().ProcessMessages();
    try {
        RunInstall();
    } catch (const std::exception& error) {
        ReportRunError(error);
    }
}

void TMain_Frm::VxWinButton7Click(TObject*) { PageControl1->SetActivePageIndex(kOptionsPage); }

void TMain_Frm::VxWinButton1Click(TObject*) {
    if (CancelIgnored()) return;
    Cancelled = true;
    Close();
}

bool TMain_Frm::CancelIgnored() {
    if (!Replacing) return false;
    SetupLog.Note("cancel ignored", "the files were being replaced: the install could no longer be cancelled");
    return true;
}

void TMain_Frm::CloseRequested() {
    if (!Visible()) return;
    VxWinButton1Click(this);
}

void TMain_Frm::VxButton3Click(TObject*) { VxWinButton1Click(this); }

void TMain_Frm::VxButton1Click(TObject*) {
    const std::string folder = BrowseForFolder("", Handle());
    if (!folder.empty()) SetupPath_edt->SetText(folder);
}

void TMain_Frm::VxButton2Click(TObject*) {
    const auto folder = vx::InstallFolderFor(SetupPath_edt->Text());
    if (!folder) {
        ReportMessage(Handle(), kBadFolderText, kNoticeCaption, MB_OK | MB_ICONWARNING);
        return;
    }
    // Checked before the folder is made: a drive that is too small gets no
    // folder, and the player stays on the options page to choose another.
    if (!EnoughSpaceFor(*folder)) return;
    vx::NoteFolderBeforeCreating(*folder);
    ForceDirectories(*folder);
    if (!DirectoryExists(*folder)) {
        ReportMessage(Handle(), kBadFolderText, kNoticeCaption, MB_OK | MB_ICONWARNING);
        return;
    }
    SetupPath_edt->SetText(*folder);
    InstallOnProgressPage();
}

void TMain_Frm::VxButton4Click(TObject*) {
    StartInstalledProgram(MainProgramPath(), "");
    Close();
}
