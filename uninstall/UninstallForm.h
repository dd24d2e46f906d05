#pragma once
// The uninstaller's window: confirmation (what goes, from where, and the box
// that keeps the player's settings), progress, done. Drawn from the same
// pictures and widget layer as the setup wizard.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/uVxButton.h"
#include "controls/uVxWinButton.h"
#include "controls/uZQCheckBox.h"
#include "platform/ui/Form.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/ProgressBar.h"
#include "platform/win/Application.h"
#include "skin/SkinnedForm.h"

class TUninstallForm : public TSkinnedForm, public vx::win::IMainForm {
public:
    TUninstallForm();
    ~TUninstallForm() override;

    // Runs the removal when the player confirms: `keepSettings` as ticked,
    // progress through the callback. Returns the done page's lines.
    using Removal = std::function<std::vector<std::string>(bool keepSettings, const std::function<void(int)>& progress)>;
    void Prepare(const std::string& installFolder, Removal removal);

    // The run's result once the window has closed: never confirmed, or done.
    bool Confirmed() const { return confirmed_; }

    HWND WindowHandle() const override { return Handle(); }
    void ShowMainWindow() override;

    // Exposed for tests through MSAA and window texts only; kept public for
    // the handlers.
    void UninstallClick();
    void CloseClick();
    void DoneClick();

private:
    void CreateControls();
    void LayOut() override;
    void SetProgress(int percent);

    TPageControl* pages_ = nullptr;
    TTabSheet *confirmPage_ = nullptr, *progressPage_ = nullptr, *donePage_ = nullptr;
    TImage *confirmBackground_ = nullptr, *progressBackground_ = nullptr, *doneBackground_ = nullptr;
    TLabel *question_ = nullptr, *folder_ = nullptr;
    TZQCheckBox* keepSettings_ = nullptr;
    TVxButton *uninstallButton_ = nullptr, *doneButton_ = nullptr;
    TVxWinButton *confirmClose_ = nullptr, *doneClose_ = nullptr;
    TRzProgressBar* progress_ = nullptr;
    TLabel* doneLines_[5] = {};

    std::string installFolder_;
    Removal removal_;
    bool confirmed_ = false;
    bool running_ = false;
};
