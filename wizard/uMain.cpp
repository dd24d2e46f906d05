// The wizard form's layout: every control at its place with its settings.
#include "startup/ErrorText.h"
#include "startup/uComm.h"
#include "wizard/uMain.h"

#include "wizard/Artwork.h"

namespace {

constexpr char kDefaultFolder[] = "C:\\Program Files\\ZORozizir";
constexpr char kUiFont[] = "微软雅黑";
constexpr TColor kTextGrey = 0x555555;
constexpr TColor kProgressGreen = 0x1AA151;
constexpr RECT kMainButton = {171, 298, 251, 69};  // left, top, width, height

template <typename Control>
Control* Place(Control* control, TWinControl* parent, int left, int top, int width, int height) {
    control->SetParent(parent);
    control->SetBounds(left, top, width, height);
    return control;
}

void SetFont(TFont& font, const char* name, int pixels, TColor color) {
    font.SetName(name);
    font.SetHeight(-pixels);
    font.SetColor(color);
}

void Dress(TVxButton* button, const ButtonPictures& pictures, bool hasDisabled = true) {
    button->SetButtonLayout(blImage);
    button->SetButtonStyle(bsNoFrame);
    button->SetDown(false);
    button->SetGroupID(0);
    button->SetShowCaption(false);
    button->SetImageNormal(pictures.normal);
    button->SetImageOver(pictures.over);
    button->SetImageDown(pictures.down);
    if (hasDisabled) button->SetImageDisabled(pictures.disabled);
}

void Dress(TVxWinButton* button, const ButtonPictures& pictures) {
    button->SetButtonLayout(blImage);
    button->SetButtonStyle(bsNoFrame);
    button->SetDown(false);
    button->SetShowCaption(false);
    button->SetImageNormal(pictures.normal);
    button->SetImageOver(pictures.over);
    button->SetImageDown(pictures.down);
}

TImage* Background(TComponent* owner, TTabSheet* page, const wchar_t* picture) {
    auto* image = Place(new TImage(owner), page, 2, 0, 591, 391);
    image->SetAutoSize(true);
    TPNGObject loaded;
    LoadPicture(loaded, picture);
    image->SetPicture(loaded);
    return image;
}

}  // namespace

TMain_Frm::TMain_Frm() : TForm(nullptr, TFormBorderStyle::bsNone), Timer1(std::make_unique<vx::win::TTimer>()) {
    SetClientSize(591, 391);
    SetCaption(kAppTitle);
    SetColor(clBtnFace);
    SetFont(Font(), kUiFont, 13, kTextGrey);
    Font().SetCharset(ANSI_CHARSET);
    CreateControls();
    BindEvents();
    Timer1->SetInterval(1000);
    Timer1->SetEnabled(true);
    FormCreate();
}

void TMain_Frm::CreateControls() {
    PageControl1 = Place(new TPageControl(this), this, 0, 0, 595, 414);
    TTabSheet** pages[] = {&TabSheet1, &TabSheet2, &TabSheet3, &TabSheet4};
    for (TTabSheet** page : pages) {
        *page = new TTabSheet(this);
        (*page)->SetPageControl(PageControl1);
        (*page)->SetTabVisible(false);
    }

    const ButtonPictures install(L"BTN_INSTALL"), cancel(L"BTN_CANCEL"), start(L"BTN_START");
    const ButtonPictures custom(L"BTN_CUSTOM"), browse(L"BTN_BROWSE"), close(L"BTN_CLOSE");
    const auto [left, top, width, height] = kMainButton;

    // Welcome page: install with the default folder, or go custom.
    Image2 = Background(this, TabSheet1, L"BG_WELCOME");
    VxButton1 = Place(new TVxButton(this), TabSheet1, left, top, width, height);
    Dress(VxButton1, install);
    lbl1 = Place(new TLabel(this), TabSheet1, 133, 167, 236, 25);
    lbl1->SetCaption(kDefaultFolder);
    lbl1->SetTransparent(true);
    lbl1->SetParentFont(false);
    SetFont(lbl1->Font(), kUiFont, 15, kTextGrey);
    VxWinButton7 = Place(new TVxButton(this), TabSheet1, 428, 164, 101, 29);
    Dress(VxWinButton7, custom);
    VxWinButton1 = Place(new TVxWinButton(this), TabSheet1, 556, 0, 40, 19);

    // Options page: folder and the three choices.
    Image3 = Background(this, TabSheet2, L"BG_OPTIONS");
    VxButton2 = Place(new TVxButton(this), TabSheet2, left, top, width, height);
    Dress(VxButton2, install);
    VxWinButton5 = Place(new TVxButton(this), TabSheet2, 462, 162, 101, 29);
    Dress(VxWinButton5, browse);
    SetupPath_edt = Place(new TRzEdit(this), TabSheet2, 128, 163, 325, 25);
    SetupPath_edt->SetParentFont(false);
    SetFont(SetupPath_edt->Font(), kUiFont, 15, kTextGrey);
    SetupPath_edt->SetColor(clWhite);
    SetupPath_edt->FrameVisible = true;
    SetupPath_edt->FrameColor = 0xE1915A;
    SetupPath_edt->FrameHotTrack = true;
    SetupPath_edt->SetText(kDefaultFolder);
    TPNGObject checked, unchecked;
    LoadPicture(checked, L"CHK_CHECKED");
    LoadPicture(unchecked, L"CHK_UNCHECKED");
    const struct {
        TZQCheckBox** box;
        int top, width;
        const char* caption;
        bool checked;
    } choices[] = {{&RzCheckBox2, 201, 208, "添加桌面快捷方式", true},
                   {&RzCheckBox3, 225, 200, "创建快速启动项", false},
                   {&RzCheckBox1, 248, 208, "开机自动启动程序", false}};
    for (const auto& choice : choices) {
        auto* box = Place(new TZQCheckBox(this), TabSheet2, 125, choice.top, choice.width, 24);
        box->SetCaption(choice.caption);
        box->SetCheckImage(checked);
        box->SetUnCheckImage(unchecked);
        box->SetChecked(choice.checked);
        *choice.box = box;
    }
    VxWinButton2 = Place(new TVxWinButton(this), TabSheet2, 556, 0, 40, 19);

    // Progress page.
    Image4 = Background(this, TabSheet3, L"BG_PROGRESS");
    VxButton3 = Place(new TVxButton(this), TabSheet3, left, top, width, height);
    Dress(VxButton3, cancel, false);
    RzProgressBar2 = Place(new TRzProgressBar(this), TabSheet3, 31, 194, 518, 20);
    RzProgressBar2->BarColor = RzProgressBar2->BarColorStop = kProgressGreen;
    RzProgressBar2->SetParentFont(false);
    SetFont(RzProgressBar2->Font(), "宋体", 12, clWindow);
    RzProgressBar2->SetPercent(0);
    VxWinButton3 = Place(new TVxWinButton(this), TabSheet3, 556, 0, 40, 19);

    // Finish page.
    img1 = Background(this, TabSheet4, L"BG_FINISH");
    VxButton4 = Place(new TVxButton(this), TabSheet4, left, top, width, height);
    Dress(VxButton4, start);
    VxWinButton4 = Place(new TVxWinButton(this), TabSheet4, 556, 0, 40, 19);

    for (TVxWinButton* closeButton : {VxWinButton1, VxWinButton2, VxWinButton3, VxWinButton4}) {
        Dress(closeButton, close);
        closeButton->SetCancel(true);  // Esc
    }
    for (TVxButton* mainButton : {VxButton1, VxButton2, VxButton3, VxButton4}) mainButton->SetDefault(true);
    NameForScreenReaders();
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
    CenterOnScreen();
    Show();
}
