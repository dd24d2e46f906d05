// The uninstaller's window: its controls, their places at every scale, the
// frameless chrome and what its buttons do.
#include "uninstall/UninstallForm.h"

#include "wizard/Artwork.h"

namespace {

constexpr char kTitle[] = "VEvored  卸载向导";
constexpr char kUiFont[] = "微软雅黑";
constexpr TColor kTextGrey = 0x555555;
constexpr TColor kHeadingGrey = 0x333333;
constexpr TColor kProgressGreen = 0x1AA151;

struct Place {
    int left, top, width, height;
};
constexpr Place kMainButton = {171, 298, 251, 69};

template <typename Control>
Control* Create(TComponent* owner, TWinControl* parent) {
    auto* control = new Control(owner);
    control->SetParent(parent);
    return control;
}

void SetFont(TFont& font, int pixels, TColor color) {
    font.SetName(kUiFont);
    font.SetHeight(-pixels);
    font.SetColor(color);
}

template <typename Button>
void Dress(Button* button, const ButtonPictures& pictures) {
    button->SetButtonLayout(blImage);
    button->SetButtonStyle(bsNoFrame);
    button->SetShowCaption(false);
    button->SetImageNormal(pictures.normal);
    button->SetImageOver(pictures.over);
    button->SetImageDown(pictures.down);
    if (!pictures.disabled.Empty()) button->SetImageDisabled(pictures.disabled);
}

TLabel* MakeLabel(TComponent* owner, TWinControl* parent) {
    TLabel* label = Create<TLabel>(owner, parent);
    label->SetTransparent(true);
    label->SetParentFont(false);
    return label;
}

}  // namespace

TUninstallForm::TUninstallForm() : TForm(nullptr, TFormBorderStyle::bsNone) {
    SetCaption(kTitle);
    SetColor(clBtnFace);
    Font().SetCharset(ANSI_CHARSET);
    CreateControls();
    LayOut();
    chrome_ = std::make_unique<FramelessChrome>(*this, *pages_);
    chrome_->ApplyRoundedRegion();
    SetDoubleBuffered(true);
    pages_->SetDoubleBuffered(true);
    // Closing the window (Alt+F4) is the close button: only before the run
    // starts or after it has ended.
    OnClose = [this](TObject*, TCloseAction& action) {
        if (running_) action = TCloseAction::caNone;
    };
}

// The chrome (a member) gives the page control its own handling back before
// the base class destroys the windows.
TUninstallForm::~TUninstallForm() = default;

void TUninstallForm::CreateControls() {
    pages_ = Create<TPageControl>(this, this);
    for (TTabSheet** page : {&confirmPage_, &progressPage_, &donePage_}) {
        *page = new TTabSheet(this);
        (*page)->SetPageControl(pages_);
    }
    confirmBackground_ = Create<TImage>(this, confirmPage_);
    question_ = MakeLabel(this, confirmPage_);
    question_->SetCaption("确定要从您的电脑中卸载 VEvored 吗？");
    folder_ = MakeLabel(this, confirmPage_);
    keepSettings_ = Create<TZQCheckBox>(this, confirmPage_);
    keepSettings_->SetCaption("保留游戏设置（config.ini、login.ini）");
    keepSettings_->SetChecked(true);
    uninstallButton_ = Create<TVxButton>(this, confirmPage_);
    confirmClose_ = Create<TVxWinButton>(this, confirmPage_);

    progressBackground_ = Create<TImage>(this, progressPage_);
    progress_ = Create<TRzProgressBar>(this, progressPage_);
    progress_->BarColor = progress_->BarColorStop = kProgressGreen;
    progress_->SetParentFont(false);
    progress_->SetPercent(0);

    doneBackground_ = Create<TImage>(this, donePage_);
    for (TLabel*& line : doneLines_) line = MakeLabel(this, donePage_);
    doneButton_ = Create<TVxButton>(this, donePage_);
    doneClose_ = Create<TVxWinButton>(this, donePage_);

    for (TImage* background : {confirmBackground_, progressBackground_, doneBackground_}) {
        background->SetAutoSize(true);
        background->OnMouseMove = [this](TObject*, TShiftState, int, int) { chrome_->DragByPicture(); };
    }
    uninstallButton_->SetDefault(true);
    doneButton_->SetDefault(true);
    confirmClose_->SetCancel(true);
    doneClose_->SetCancel(true);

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
    auto place = [this](TControl* control, const Place& at) {
        control->SetBounds(Scaled(at.left), Scaled(at.top), Scaled(at.width), Scaled(at.height));
    };
    SetClientSize(Scaled(591), Scaled(391));
    SetFont(Font(), Scaled(13), kTextGrey);
    place(pages_, {0, 0, 595, 414});
    const auto background = [&](TImage* image, const wchar_t* picture) {
        place(image, {2, 0, 591, 391});
        TPNGObject loaded;
        LoadPicture(loaded, picture, dpi);
        image->SetPicture(loaded);
    };
    background(confirmBackground_, L"BG_UNINSTALL");
    background(progressBackground_, L"BG_UNINSTALL_PROGRESS");
    background(doneBackground_, L"BG_UNINSTALL");

    const ButtonPictures uninstall(L"BTN_UNINSTALL", dpi), done(L"BTN_DONE", dpi), close(L"BTN_CLOSE", dpi);
    place(uninstallButton_, kMainButton);
    place(doneButton_, kMainButton);
    Dress(uninstallButton_, uninstall);
    Dress(doneButton_, done);
    const int closeLeft = close.normal.Empty() ? Scaled(556) : Scaled(2) + Scaled(591) - close.normal.Width();
    for (TVxWinButton* closeButton : {confirmClose_, doneClose_}) {
        closeButton->SetBounds(closeLeft, 0, Scaled(40), Scaled(19));
        Dress(closeButton, close);
    }

    place(question_, {60, 172, 480, 26});
    SetFont(question_->Font(), Scaled(17), kHeadingGrey);
    place(folder_, {60, 206, 480, 22});
    SetFont(folder_->Font(), Scaled(13), kTextGrey);
    TPNGObject checked, unchecked;
    LoadPicture(checked, L"CHK_CHECKED", dpi);
    LoadPicture(unchecked, L"CHK_UNCHECKED", dpi);
    place(keepSettings_, {58, 240, 420, 24});
    keepSettings_->SetCheckImage(checked);
    keepSettings_->SetUnCheckImage(unchecked);

    place(progress_, {31, 194, 518, 20});
    SetFont(progress_->Font(), Scaled(12), clWindow);

    for (int i = 0; i < 5; ++i) {
        place(doneLines_[i], {40, 166 + i * 24 + (i > 0 ? 8 : 0), 511, 24});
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
    // However the removal ends, the window can close afterwards.
    struct Ended {
        bool& running;
        ~Ended() { running = false; }
    } ended{running_};
    const std::vector<std::string> lines = removal_(keepSettings_->Checked(), [this](int percent) { SetProgress(percent); });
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

void TUninstallForm::DpiChanged(const RECT& suggested) {
    LayOut();
    chrome_->ApplyRoundedRegion();
    SetBounds(suggested.left, suggested.top, Width(), Height());
}
