// The wizard form's layout: every control at its place with its settings.
#include "run/ErrorText.h"
#include "run/uComm.h"
#include "wizard/uMain.h"

#include "wizard/PackageStage.h"
#include "wizard/WizardPictures.h"

namespace {
constexpr char kDefaultFolder[] = "C:\\Program Files\\ZORozizir";
}  // namespace

// A staged payload never committed takes its temporaries with it.
TMain_Frm::~TMain_Frm() = default;

TMain_Frm::TMain_Frm() : TMain_Frm(std::make_unique<vx::win::TTimer>()) {}

// The start timer counts from its creation: making the window and the
// controls, and staging an unattended run, fall inside its second.
TMain_Frm::TMain_Frm(std::unique_ptr<vx::win::TTimer> startTimer)
    : TSkinnedForm(kAppTitle), Timer1(std::move(startTimer)) {
    Timer1->SetInterval(1000);
    Timer1->SetEnabled(true);
    CheckEmbeddedPictures();
    // A form that will show decodes its pictures while it makes its controls.
    if (vx::win::Application().ShowMainForm) pictureLoad_ = std::make_unique<WizardPictureLoad>(Dpi());
    CreateControls();
    LayOut();
    BindEvents();
    FormCreate();
}

// The controls and their settings; their places, fonts and pictures depend
// on the screen's scale and are set by LayOut.
void TMain_Frm::CreateControls() {
    PageControl1 = Create<TPageControl>(this);
    TTabSheet** pages[] = {&TabSheet1, &TabSheet2, &TabSheet3, &TabSheet4};
    for (TTabSheet** page : pages) {
        *page = new TTabSheet(this);
        (*page)->SetPageControl(PageControl1);
        (*page)->SetTabVisible(false);
    }

    // Welcome page: install with the default folder, or go custom.
    Image2 = Create<TImage>(TabSheet1);
    VxButton1 = Create<TVxButton>(TabSheet1);
    lbl1 = Create<TLabel>(TabSheet1);
    lbl1->SetCaption(kDefaultFolder);
    lbl1->SetTransparent(true);
    lbl1->SetParentFont(false);
    VxWinButton7 = Create<TVxButton>(TabSheet1);
    VxWinButton1 = Create<TVxWinButton>(TabSheet1);

    // Options page: folder and the three choices.
    Image3 = Create<TImage>(TabSheet2);
    VxButton2 = Create<TVxButton>(TabSheet2);
    VxWinButton5 = Create<TVxButton>(TabSheet2);
    SetupPath_edt = Create<TRzEdit>(TabSheet2);
    SetupPath_edt->SetParentFont(false);
    SetupPath_edt->SetColor(clWhite);
    SetupPath_edt->FrameVisible = true;
    SetupPath_edt->FrameColor = 0xE1915A;
    SetupPath_edt->FrameHotTrack = true;
    SetupPath_edt->SetText(kDefaultFolder);
    const struct {
        TZQCheckBox** box;
        const char* caption;
        bool checked;
    } choices[] = {{&RzCheckBox2, "添加桌面快捷方式", true},
                   {&RzCheckBox3, "创建快速启动项", false},
                   {&RzCheckBox1, "开机自动启动程序", false}};
    for (const auto& choice : choices) {
        auto* box = Create<TZQCheckBox>(TabSheet2);
        box->SetCaption(choice.caption);
        box->SetChecked(choice.checked);
        *choice.box = box;
    }
    VxWinButton2 = Create<TVxWinButton>(TabSheet2);

    // Progress page.
    Image4 = Create<TImage>(TabSheet3);
    VxButton3 = Create<TVxButton>(TabSheet3);
    RzProgressBar2 = Create<TRzProgressBar>(TabSheet3);
    RzProgressBar2->BarColor = RzProgressBar2->BarColorStop = kProgressGreen;
    RzProgressBar2->SetParentFont(false);
    RzProgressBar2->SetPercent(0);
    VxWinButton3 = Create<TVxWinButton>(TabSheet3);

    // Finish page.
    img1 = Create<TImage>(TabSheet4);
    VxButton4 = Create<TVxButton>(TabSheet4);
    VxWinButton4 = Create<TVxWinButton>(TabSheet4);

    for (TImage* background : {Image2, Image3, Image4, img1}) background->SetAutoSize(true);
    for (TVxButton* button : {VxButton1, VxButton2, VxButton3, VxButton4, VxWinButton7, VxWinButton5}) StyleAsPicture(button);
    for (TVxWinButton* closeButton : {VxWinButton1, VxWinButton2, VxWinButton3, VxWinButton4}) {
        StyleAsPicture(closeButton);
        closeButton->SetCancel(true);  // Esc
    }
    for (TVxButton* mainButton : {VxButton1, VxButton2, VxButton3, VxButton4}) mainButton->SetDefault(true);
    NameForScreenReaders();
}

// Places and fonts at the form's scale, and the pictures once the window has
// shown: every number below is a design pixel at 100 %.
void TMain_Frm::LayOut() {
    LayOutFrame(*PageControl1);

    for (TImage* background : {Image2, Image3, Image4, img1}) PlaceAt(background, kBackgroundPlace);
    for (TVxButton* mainButton : {VxButton1, VxButton2, VxButton3, VxButton4}) PlaceAt(mainButton, kMainButtonPlace);
    // The close picture ends flush with the background's right edge at every
    // scale (at 125 % its rounded width would leave a pixel column).
    PlaceCloseButtons({VxWinButton1, VxWinButton2, VxWinButton3, VxWinButton4}, Scaled(kClosePictureWidth));

    // Welcome page.
    PlaceAt(lbl1, {133, 167, 236, 25});
    SetFont(lbl1->Font(), Scaled(15), kTextGrey);
    PlaceAt(VxWinButton7, {428, 164, 101, 29});

    // Options page.
    PlaceAt(VxWinButton5, {462, 162, 101, 29});
    PlaceAt(SetupPath_edt, {128, 163, 325, 25});
    SetFont(SetupPath_edt->Font(), Scaled(15), kTextGrey);
    const std::pair<TZQCheckBox*, Place> boxes[] = {
        {RzCheckBox2, {125, 201, 208, 24}}, {RzCheckBox3, {125, 225, 200, 24}}, {RzCheckBox1, {125, 248, 208, 24}}};
    for (const auto& [box, at] : boxes) PlaceAt(box, at);

    // Progress page.
    PlaceAt(RzProgressBar2, kProgressBarPlace);
    SetFont(RzProgressBar2->Font(), Scaled(12), clWindow, "宋体");

    if (dressedDpi_ != 0) DressInPictures();
}

// The pictures at the form's scale. Only a window that shows needs them: an
// unattended install never decodes one (see ShowMainWindow).
void TMain_Frm::DressInPictures() {
    const int dpi = Dpi();
    if (dressedDpi_ == dpi) return;
    if (!pictureLoad_ || pictureLoad_->Dpi() != dpi) pictureLoad_ = std::make_unique<WizardPictureLoad>(dpi);
    const std::unique_ptr<WizardPictureLoad> load = std::move(pictureLoad_);
    WizardPictures& pictures = load->Wait();
    // The pages' backgrounds are large: taken, not copied.
    Image2->TakePicture(pictures.welcome);
    Image3->TakePicture(pictures.options);
    Image4->TakePicture(pictures.progress);
    img1->TakePicture(pictures.finish);

    Dress(VxButton1, pictures.install);
    Dress(VxButton2, pictures.install);
    Dress(VxButton3, pictures.cancel);
    Dress(VxButton4, pictures.start);
    for (TVxWinButton* closeButton : {VxWinButton1, VxWinButton2, VxWinButton3, VxWinButton4})
        Dress(closeButton, pictures.close);
    Dress(VxWinButton7, pictures.custom);
    Dress(VxWinButton5, pictures.browse);

    for (TZQCheckBox* box : {RzCheckBox1, RzCheckBox2, RzCheckBox3}) {
        box->SetCheckImage(pictures.checked);
        box->SetUnCheckImage(pictures.unchecked);
    }
    dressedDpi_ = dpi;
}

void TMain_Frm::NameForScreenReaders() {
    // The texts the pictures show, or what a control does where it shows none.
    const std::pair<TControl*, const char*> names[] = {
        {VxButton1, "立即安装"},     {VxButton2, "立即安装"},   {VxButton3, "取消安装"},
        {VxButton4, "立即体验"},     {VxWinButton7, "自定义安装"}, {VxWinButton5, "更改路径"},
        {SetupPath_edt, "安装目录"}, {RzProgressBar2, "安装进度"}, {VxWinButton1, "关闭"},
        {VxWinButton2, "关闭"},      {VxWinButton3, "关闭"},     {VxWinButton4, "关闭"}};
    for (const auto& [control, name] : names) control->SetAccessibleName(name);
}

void TMain_Frm::BindEvents() {
    // Handlers that can start an install run report its errors in a message
    // box, a damaged package in the same words as at start-up.
    auto guarded = [this](void (TMain_Frm::*handler)(TObject*)) {
        return [this, handler](TObject* sender) {
            try {
                (this->*handler)(sender);
            } catch (const std::exception& error) {
                vx::win::Application().MessageBox(UserErrorText(error), vx::win::Application().Title(),
                                                  MB_OK | MB_ICONSTOP);
            }
        };
    };
    for (TImage* background : {Image2, Image3, Image4, img1})
        background->OnMouseMove = [this](TObject* sender, TShiftState shift, int x, int y) {
            Image1MouseMove(sender, shift, x, y);
        };
    VxButton1->OnClick = guarded(&TMain_Frm::VxWinButton9Click);
    VxWinButton7->OnClick = guarded(&TMain_Frm::VxWinButton7Click);
    for (TVxWinButton* closeButton : {VxWinButton1, VxWinButton2, VxWinButton3, VxWinButton4})
        closeButton->OnClick = guarded(&TMain_Frm::VxWinButton1Click);
    VxButton2->OnClick = guarded(&TMain_Frm::VxButton2Click);
    VxWinButton5->OnClick = guarded(&TMain_Frm::VxButton1Click);
    VxButton3->OnClick = guarded(&TMain_Frm::VxButton3Click);
    VxButton4->OnClick = guarded(&TMain_Frm::VxButton4Click);
    Timer1->OnTimer = [this] { Timer1Timer(); };
}

void TMain_Frm::ShowMainWindow() {
    DressInPictures();
    CenterOnScreen();
    Show();
}
