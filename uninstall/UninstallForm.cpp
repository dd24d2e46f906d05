// The uninstaller's window: its controls, their places at every scale, the
// frameless chrome and what its buttons do.
#include "uninstall/UninstallForm.h"

namespace {
constexpr char kTitle[] = "VEvored  卸载向导";
}  // namespace

TUninstallForm::TUninstallForm() : TSkinnedForm(kTitle) {
    CreateControls();
    LayOut();
    PutOnChrome(*pages_);
    // Closing the window (Alt+F4) is the close button: only before the run
    // starts or after it has ended.
    OnClose = [this](TObject*, TCloseAction& action) {
        if (running_) action = TCloseAction::caNone;
    };
}

TUninstallForm::~TUninstallForm() = default;

void TUninstallForm::CreateControls() {
    const auto makeLabel = [this](TWinControl* parent) {
        TLabel* label = Create<TLabel>(parent);
        label->SetTransparent(true);
        label->SetParentFont(false);
        return label;
    };
    pages_ = Create<TPageControl>(this);
    for (TTabSheet** page : {&confirmPage_, &progressPage_, &donePage_}) {
        *page = new TTabSheet(this);
        (*page)->SetPageControl(pages_);
    }
    confirmBackground_ = Create<TImage>(confirmPage_);
    question_ = makeLabel(confirmPage_);
    question_->SetCaption("确定要从您的电脑中卸载 VEvored 吗？");
    folder_ = makeLabel(confirmPage_);
    keepSettings_ = Create<TZQCheckBox>(confirmPage_);
    keepSettings_->SetCaption("保留游戏设置（config.ini、login.ini）");
    keepSettings_->SetChecked(true);
    uninstallButton_ = Create<TVxButton>(confirmPage_);
    confirmClose_ = Create<TVxWinButton>(confirmPage_);

    progressBackground_ = Create<TImage>(progressPage_);
    progress_ = Create<TRzProgressBar>(progressPage_);
    progress_->BarColor = progress_->BarColorStop = kProgressGreen;
    progress_->SetParentFont(false);
    progress_->SetPercent(0);

    doneBackground_ = Create<TImage>(donePage_);
    for (TLabel*& line : doneLines_) line = makeLabel(donePage_);
    doneButton_ = Create<TVxButton>(donePage_);
    doneClose_ = Create<TVxWinButton>(donePage_);

    for (TImage* background : {confirmBackground_, progressBackground_, doneBackground_}) {
        background->SetAutoSize(true);
        background->OnMouseMove = [this](TObject*, TShiftState, int, int) { DragByPicture(); };
    }
    uninstallButton_->SetDefault(true);
    doneButton_->SetDefault(true);
    confirmClose_->SetCancel(true);
    doneClose_->SetCancel(true);
    for (TVxButton* button : {uninstallButton_, doneButton_}) StyleAsPicture(button);
    for (TVxWinButton* button : {confirmClose_, doneClose_}) StyleAsPicture(button);

    uninstallButton_->SetAccessibleName("立即卸载");
    doneButton_->SetAccessibleName("完成");
    confirmClose_->SetAccessibleName("关闭");
    doneClose_->SetAccessibleName("关闭");
    progress_->SetAccessibleName("卸载进度");

    uninstallButton_->OnClick = [this](TObject*) { vx::win::Guarded([this] { UninstallClick(); }); };
    doneButton_->OnClick = [this](TObject*) { DoneClick(); };
    confirmClose_->OnClick = [this](TObject*) { CloseClick(); };
    doneClose_->OnClick = [this](TObject*) { DoneClick(); };
}

// Places, fonts and pictures at the form's scale, in design pixels at 100 %.
void TUninstallForm::LayOut() {
    const int dpi = Dpi();
    LayOutFrame(*pages_);
    const auto background = [&](TImage* image, const wchar_t* picture) {
        PlaceAt(image, kBackgroundPlace);
        TPNGObject loaded;
        LoadPicture(loaded, picture, dpi);
        image->SetPicture(loaded);
    };
    background(confirmBackground_, L"BG_UNINSTALL");
    background(progressBackground_, L"BG_UNINSTALL_PROGRESS");
    background(doneBackground_, L"BG_UNINSTALL");

    const ButtonPictures uninstall(L"BTN_UNINSTALL", dpi), done(L"BTN_DONE", dpi), close(L"BTN_CLOSE", dpi);
    PlaceAt(uninstallButton_, kMainButtonPlace);
    PlaceAt(doneButton_, kMainButtonPlace);
    Dress(uninstallButton_, uninstall);
    Dress(doneButton_, done);
    PlaceCloseButtons({confirmClose_, doneClose_}, close.normal.Empty() ? Scaled(kClosePictureWidth) : close.normal.Width());
    for (TVxWinButton* closeButton : {confirmClose_, doneClose_}) Dress(closeButton, close);

    PlaceAt(question_, {60, 172, 480, 26});
    SetFont(question_->Font(), Scaled(17), kHeadingGrey);
    PlaceAt(folder_, {60, 206, 480, 22});
    SetFont(folder_->Font(), Scaled(13), kTextGrey);
    TPNGObject checked, unchecked;
    LoadPicture(checked, L"CHK_CHECKED", dpi);
    LoadPicture(unchecked, L"CHK_UNCHECKED", dpi);
    PlaceAt(keepSettings_, {58, 240, 420, 24});
    keepSettings_->SetCheckImage(checked);
    keepSettings_->SetUnCheckImage(unchecked);

    PlaceAt(progress_, kProgressBarPlace);
    SetFont(progress_->Font(), Scaled(12), clWindow);

    for (int i = 0; i < 5; ++i) {
        PlaceAt(doneLines_[i], {40, 166 + i * 24 + (i > 0 ? 8 : 0), 511, 24});
        SetFont(doneLines_[i]->Font(), Scaled(i == 0 ? 17 : 13), i == 0 ? kHeadingGrey : kTextGrey);
    }
}

void TUninstallForm::Prepare(const std::string& installFolder, Removal removal) {
    installFolder_ = installFolder;
    removal_ = std::move(removal);
    folder_->SetCaption("安装位置：" + installFolder);
}

void TUninstallForm::ShowMainWindow() {
    CenterOnScreen();
    Show();
}

void TUninstallForm::UninstallClick() {
    if (running_ || confirmed_) return;
    confirmed_ = true;
    running_ = true;
    pages_->SetActivePageIndex(1);
    vx::win::Application().ProcessMessages();
    const std::vector<std::string> lines = removal_(keepSettings_->Checked(), [this](int percent) { SetProgress(percent); });
    running_ = false;
    for (std::size_t i = 0; i < std::size(doneLines_); ++i) doneLines_[i]->SetCaption(i < lines.size() ? lines[i] : "");
    pages_->SetActivePageIndex(2);
}

void TUninstallForm::SetProgress(int percent) {
    progress_->SetPercent(percent);
    vx::win::Application().ProcessMessages();
}

void TUninstallForm::CloseClick() {
    if (!running_) Close();
}

void TUninstallForm::DoneClick() {
    if (!running_) Close();
}
