// The form, the font helper, images and labels of the widget layer.
#include <gtest/gtest.h>

#include <memory>

#include "TestHost.h"
#include "TestPictures.h"
#include "platform/ui/Font.h"
#include "platform/ui/GdiObjects.h"
#include "platform/ui/Form.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace {
bool QuitQueued() {
    MSG msg;
    return PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != FALSE;
}

TEST(Form, CloseHidesAndEndsTheMessageLoop) {
    TForm form(nullptr, TFormBorderStyle::bsNone);
    form.SetClientSize(591, 391);
    EXPECT_EQ(form.ClientWidth(), 591);
    EXPECT_EQ(form.ClientHeight(), 391);
    int closes = 0;
    form.OnClose = [&](TObject*, TCloseAction&) { ++closes; };
    form.Close();
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(form.Visible());
    EXPECT_TRUE(QuitQueued());
}

TEST(Form, CloseRefusedByTheHandlerKeepsEverything) {
    TForm form;
    form.OnClose = [](TObject*, TCloseAction& action) { action = TCloseAction::caNone; };
    SendMessageW(form.Handle(), WM_CLOSE, 0, 0);  // the system menu's close
    EXPECT_FALSE(QuitQueued());
}

TEST(Form, OwnsWhatItIsGivenAndChildrenFollowItsFont) {
    auto owner = std::make_unique<TForm>();
    TForm& form = *owner;
    form.Font().SetName("微软雅黑");
    form.Font().SetHeight(-13);
    bool destroyed = false;
    struct Probe : TGraphicControl {
        bool& flag;
        Probe(TComponent* owner, bool& f) : TGraphicControl(owner), flag(f) {}
        ~Probe() override { flag = true; }
    };
    auto* child = new Probe(&form, destroyed);
    child->SetParent(&form);
    EXPECT_EQ(child->Font().Name(), "微软雅黑");
    EXPECT_TRUE(child->ParentFont());
    form.Font().SetColor(0x555555);
    EXPECT_EQ(child->Font().Color(), 0x555555u);
    child->Font().SetHeight(-15);
    EXPECT_FALSE(child->ParentFont());
    form.Font().SetHeight(-20);
    EXPECT_EQ(child->Font().Height(), -15);
    owner.reset();
    EXPECT_TRUE(destroyed);
}

TEST(Font, MissingChineseFacesFallBackToAnInstalledOne) {
    const std::wstring installed = L"WenQuanYi Micro Hei";
    EXPECT_EQ(ResolveFontFace(installed), installed);
    EXPECT_EQ(ResolveFontFace(L"微软雅黑"), installed);
    EXPECT_EQ(ResolveFontFace(L"宋体"), installed);
}
}  // namespace

namespace {
TEST(Image, SizesItselfToThePictureAndBlendsIt) {
    TestHost host;
    TImage image(nullptr);
    image.SetParent(&host.Form());
    image.SetBounds(10, 10, 5, 5);
    image.SetAutoSize(true);
    TPNGObject picture;
    MakePicture(picture, 30, 20, [](int x, int) -> std::uint32_t { return x < 15 ? 0xFFFF0000 : 0x00000000; });
    image.SetPicture(picture);
    EXPECT_EQ(image.Width(), 30);
    EXPECT_EQ(image.Height(), 20);
    EXPECT_EQ(host.Pixel(12, 12), 0xFF0000u);
    EXPECT_EQ(host.Pixel(30, 12), Rgb(kParentColour));
}

TEST(Label, TransparentLabelWritesOnlyItsGlyphs) {
    TestHost host;
    TLabel label(nullptr);
    label.SetParent(&host.Form());
    label.SetBounds(10, 10, 60, 20);
    label.Font().SetName("WenQuanYi Micro Hei");
    label.Font().SetHeight(-15);
    label.Font().SetColor(0x0000FF);  // red
    label.SetCaption("安装");
    label.SetColor(clWhite);
    host.Pump();
    EXPECT_EQ(host.Pixel(68, 28), 0xFFFFFFu);  // filled with its colour
    label.SetTransparent(true);
    const TestHost::Snapshot shot = TestHost::Capture(host.Form().Handle());
    int red = 0, parent = 0;
    for (int y = 10; y < 30; ++y)
        for (int x = 10; x < 70; ++x) {
            red += shot.At(x, y) == 0xFF0000;
            parent += shot.At(x, y) == Rgb(kParentColour);
        }
    EXPECT_GT(red, 10);  // the glyphs
    EXPECT_GT(parent, 600);
}
}  // namespace

// A surface the system refuses is an error, never a surface without pixels.
TEST(DibSection, SurfaceTheSystemRefusesThrows) {
    for (const auto& [width, height] : {std::pair{0, 10}, std::pair{10, 0}, std::pair{-3, 10}}) {
        EXPECT_THROW(DibSection(width, height), SurfaceError) << width << " x " << height;
    }
    // The pixels are the surface's own, rows from the top: what is drawn is read.
    const DibSection surface(3, 2);
    ASSERT_NE(surface.Bits(), nullptr);
    SetPixel(surface.Dc(), 2, 1, RGB(0xAB, 0xCD, 0xEF));
    GdiFlush();
    EXPECT_EQ(surface.Bits()[3 * 2 - 1] & 0x00FFFFFF, 0x00ABCDEFu);
    EXPECT_EQ(surface.Bits()[2] & 0x00FFFFFF, 0u);
}
