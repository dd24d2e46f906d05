#pragma once
// The wizard form: the program's only window, four pages drawn from pictures,
// and the parameter block of an install (folder, choices, progress, cancel).
#include <exception>
#include <functional>
#include <memory>
#include <string>

#include "controls/uVxButton.h"
#include "controls/uVxWinButton.h"
#include "controls/uZQCheckBox.h"
#include "engine/InstallRun.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Form.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/ProgressBar.h"
#include "platform/win/Application.h"
#include "platform/win/Timer.h"
#include "skin/SkinnedForm.h"
#include "wizard/FormInstallHost.h"
#include "wizard/WizardPictures.h"

struct PackageStage;

class TMain_Frm : public TSkinnedForm, public vx::win::IMainForm, public vx::InstallSteps {
public:
    TMain_Frm();
    ~TMain_Frm() override;

    // Controls, owned by the form (the timer by its pointer).
    std::unique_ptr<vx::win::TTimer> Timer1;
    TPageControl* PageControl1;
    TTabSheet *TabSheet1, *TabSheet2, *TabSheet3, *TabSheet4;
    TImage *Image2, *Image3, *Image4, *img1;
    TVxButton *VxButton1, *VxButton2, *VxButton3, *VxButton4;
    TRzEdit* SetupPath_edt;
    TVxButton* VxWinButton5;
    TLabel* lbl1;
    TVxButton* VxWinButton7;
    TZQCheckBox *RzCheckBox1, *RzCheckBox2, *RzCheckBox3;  // auto-start, desktop link, quick launch
    TVxWinButton *VxWinButton1, *VxWinButton2, *VxWinButton3, *VxWinButton4;
    TRzProgressBar* RzProgressBar2;
    bool Cancelled = false;
    // Files are being replaced: the run can no longer be cancelled.
    bool Replacing = false;

    // IMainForm
    HWND WindowHandle() const override { return Handle(); }
    void ShowMainWindow() override;
    // Dresses the controls in the pictures of the form's scale (once per
    // scale), waiting for the decoding the form started when it was made; a
    // window that shows does it before it shows, an unattended run never.
    // EPNGError for a picture that cannot be decoded.
    void DressInPictures();

    // Creation and chrome.
    void FormCreate();
    void Image1MouseMove(TObject* sender, TShiftState shift, int x, int y);

    // A close asked by the window system is the close button's: it cancels
    // the run. While the form is hidden nobody asked: it is refused.
    void CloseRequested() override;

    // Handlers (named as bound, even where the name differs from the control).
    void VxWinButton9Click(TObject* sender);  // install, welcome page
    void VxWinButton7Click(TObject* sender);  // custom
    void VxWinButton1Click(TObject* sender);  // every close button
    void VxButton1Click(TObject* sender);     // change path
    void VxButton2Click(TObject* sender);     // install, options page
    void VxButton3Click(TObject* sender);     // cancel
    void VxButton4Click(TObject* sender);     // start program, finish page
    // True (and said in the log) while files are replaced.
    bool CancelIgnored();

    // The install folder given on the command line: shown on both pages and
    // used by every install step.
    void UseInstallFolder(const std::string& folder);

    // The install run and its start timer. A hidden run stages the payload
    // before the message loop, while the timer counts (the tick that comes
    // meanwhile starts the run once the staging is done).
    void PrepareHiddenRun();
    void Timer1Timer();
    void RunInstall();
    // Checks the folder's drive for the package; says so when it is short.
    bool EnoughSpaceFor(const std::string& folder);

    // The install steps, in the order of the run (bodies in engine/ and
    // system/, over installHost_).
    void KillProcessByName(const std::string& exeName) override;
    void ExtractPackage() override;
    void UnpinTaskbarShortcut() override;
    void CreateStartMenuShortcut() override;
    void CreateUninstallShortcut() override;
    void CreateDesktopShortcut() override;
    void CreateQuickLaunchShortcut() override;
    void GetProgramGroupFolder(std::string& folder);
    void WriteRegistryEntries() override;
    void StartInstalledProgram(const std::string& file, const std::string& parameters) override;
    void WriteUserConfig() override;
    void MarkInstallComplete() override;
    void CloseMainWindow() override;
    void ShowFinishPage() override;

private:
    // The start timer is made before the form's window, so that its second
    // also covers the making of the window.
    explicit TMain_Frm(std::unique_ptr<vx::win::TTimer> startTimer);

    // An error that ended a run started by a button, shown through the run's
    // message sink.
    void ReportRunError(const std::exception& error);
    // The progress page, shown and painted, then the run.
    void InstallOnProgressPage();
    FormInstallHost installHost_{*this};
    // The run's payload, staged ahead by a hidden run, else by ExtractPackage.
    void StagePackage();
    void StartHiddenRun();
    std::unique_ptr<PackageStage> stage_;
    bool stagingEarly_ = false, runDue_ = false;

    void CreateControls();
    void LayOut() override;
    int dressedDpi_ = 0;  // the scale of the pictures the controls have; 0: none yet
    std::unique_ptr<WizardPictureLoad> pictureLoad_;  // started for a form that will show
    void NameForScreenReaders();
    void BindEvents();
    std::string MainProgramPath() const;
};

// The shell's folder dialog; the chosen folder, or empty.
std::string BrowseForFolder(const std::string& title, HWND owner);
