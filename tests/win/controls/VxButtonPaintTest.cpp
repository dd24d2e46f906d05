// What the windowless picture button draws on its parent, and how a strip
// picture is cut into the four state pictures.
#include <gtest/gtest.h>

#include "TestHost.h"
#include "TestPictures.h"
#include "controls/uVxButton.h"

namespace {
constexpr std::uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kMagenta = 0xFF00FF;
const std::uint32_t kParent = Rgb(kParentColour);

// Straight colour blend of `top` with alpha `a` over `bottom`.
std::uint32_t Blend(std::uint32_t top, std::uint32_t bottom, int a) {
    std::uint32_t result = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const int t = (top >> shift) & 0xFF, b = (bottom >> shift) & 0xFF;
        result |= static_cast<std::uint32_t>((t * a + b * (255 - a)) / 255) << shift;
    }
    return result;
}

struct PaintFixture : testing::Test {
    TestHost host;
    TVxButton button{nullptr};
    PaintFixture() {
        button.SetParent(&host.Form());
        button.SetBounds(20, 20, 40, 19);
        button.SetButtonStyle(bsNoFrame);
    }
    // Pixel relative to the button.
    std::uint32_t At(int x, int y) { return host.Pixel(20 + x, 20 + y); }
};

TEST_F(PaintFixture, PictureIsBlendedByItsAlphaOverTheParent) {
    TPNGObject picture;
    MakePicture(picture, 40, 19, [](int x, int) -> std::uint32_t {
        if (x < 10) return 0xFF000000 | kRed;
        if (x < 20) return 0x80FFFFFF;  // half transparent white
        return 0x0000FF00;               // fully transparent
    });
    button.SetImageNormal(picture);
    EXPECT_EQ(At(5, 9), kRed);
    EXPECT_TRUE(Near(At(15, 9), Blend(0xFFFFFF, kParent, 0x80))) << std::hex << At(15, 9);
    EXPECT_EQ(At(25, 9), kParent);
}

TEST_F(PaintFixture, SmallerPictureLeavesTheParentInTheRestForFlatAndNoFrame) {
    TPNGObject picture;
    MakeSolid(picture, 37, 17, 0xFF000000 | kRed);
    button.SetImageNormal(picture);
    for (TVxButtonStyle style : {bsNoFrame, bsFlat}) {
        button.SetButtonStyle(style);
        EXPECT_EQ(At(0, 0), kRed);
        EXPECT_EQ(At(36, 16), kRed);
        for (int x = 37; x < 40; ++x) EXPECT_EQ(At(x, 5), kParent) << x;
        for (int y = 17; y < 19; ++y) EXPECT_EQ(At(5, y), kParent) << y;
        EXPECT_EQ(At(39, 18), kParent);
    }
}

TEST_F(PaintFixture, LargerPictureIsClippedAtTheEdge) {
    TPNGObject picture;
    MakeSolid(picture, 60, 30, 0xFF000000 | kRed);
    button.SetImageNormal(picture);
    EXPECT_EQ(At(39, 18), kRed);
    EXPECT_EQ(At(40, 5), kParent);
    EXPECT_EQ(At(5, 19), kParent);
}

TEST_F(PaintFixture, EmptyPictureDrawsNothingAndDefaultStyleDrawsTheFrame) {
    EXPECT_EQ(At(10, 10), kParent);
    button.SetButtonStyle(bsDefault);
    const std::uint32_t light = Rgb(clBtnHighlight), dark = Rgb(clBtnShadow);
    ASSERT_NE(light, dark);
    EXPECT_EQ(At(0, 0), light);
    EXPECT_EQ(At(38, 0), light);   // top row up to Width - 2
    EXPECT_EQ(At(0, 17), light);   // left column up to Height - 2
    EXPECT_EQ(At(39, 0), dark);    // right column from the top
    EXPECT_EQ(At(0, 18), dark);    // bottom row from the left
    EXPECT_EQ(At(39, 18), dark);
    EXPECT_EQ(At(10, 10), kParent);
    EXPECT_EQ(At(1, 1), kParent);
}

// Bounding box of the pixels of colour `colour` inside the button.
RECT Extent(PaintFixture& f, std::uint32_t colour) {
    const TestHost::Snapshot shot = TestHost::Capture(f.host.Form().Handle());
    RECT box{1000, 1000, -1, -1};
    for (int y = 0; y < 19; ++y)
        for (int x = 0; x < 40; ++x)
            if (shot.At(20 + x, 20 + y) == colour) {
                box.left = std::min<LONG>(box.left, x);
                box.top = std::min<LONG>(box.top, y);
                box.right = std::max<LONG>(box.right, x + 1);
                box.bottom = std::max<LONG>(box.bottom, y + 1);
            }
    return box;
}

TEST_F(PaintFixture, CaptionIsCentredAndGreyWhenDisabled) {
    button.SetBounds(20, 20, 40, 19);
    button.Font().SetName("WenQuanYi Micro Hei");
    button.Font().SetHeight(-14);
    button.Font().SetColor(0x0000FF);  // red, stored blue-green-red
    button.SetCaption("II");
    button.SetShowCaption(true);
    button.Repaint();
    const RECT red = Extent(*this, kRed);
    ASSERT_LT(red.left, red.right) << "no caption pixel in the font colour";
    EXPECT_NEAR(red.left, 40 - red.right, 3);  // centred across
    EXPECT_NEAR(red.top, 19 - red.bottom, 4);  // and down
    EXPECT_GT(red.left, 0);

    button.SetEnabled(false);  // no disabled picture: only the caption shows
    const RECT grey = Extent(*this, 0x838383);
    EXPECT_LT(grey.left, grey.right) << "no caption pixel in grey";
    EXPECT_EQ(Extent(*this, kRed).right, -1);
}

TEST_F(PaintFixture, InvisibleButtonDrawsNothing) {
    TPNGObject picture;
    MakeSolid(picture, 40, 19, 0xFF000000 | kRed);
    button.SetImageNormal(picture);
    button.SetVisible(false);
    host.Pump();
    EXPECT_EQ(At(10, 10), kParent);
}

// A strip of four 20-pixel frames, 30 rows: frame k has colour kFrame[k] in
// rows 0 to 23 and cyan below; frame 0 has magenta below instead and its
// first two columns are transparent.
constexpr std::uint32_t kFrame[] = {kRed, kGreen, kBlue, 0xFFFF00};
void MakeStrip(TPNGObject& strip) {
    MakePicture(strip, 80, 30, [](int x, int y) -> std::uint32_t {
        const int k = x / 20;
        if (k == 0 && x < 2) return 0x00000000;
        if (y >= 24) return 0xFF000000 | (k == 0 ? kMagenta : 0x00FFFF);
        return 0xFF000000 | kFrame[k];
    });
}

struct StripCase {
    const char* name;
    int height;
};

[[maybe_unused]] void PrintTo(const StripCase& c, std::ostream* out) { *out << c.name; }

class VxButtonStrip : public testing::TestWithParam<StripCase> {};

TEST_P(VxButtonStrip, FramesTakeTwentyFourRowsAndTheFirstFramesTransparency) {
    const int height = GetParam().height;
    TVxButton button(nullptr);
    button.SetBounds(0, 0, 20, height);
    button.SetOneImage(true);
    TPNGObject strip;
    MakeStrip(strip);
    button.SetImage(strip);
    TPNGObject* pictures[] = {&button.ImageNormal(), &button.ImageOver(), &button.ImageDown(),
                              &button.ImageDisabled()};
    for (int k = 0; k < 4; ++k) {
        const TPNGObject& p = *pictures[k];
        ASSERT_EQ(p.Width(), 20);
        ASSERT_EQ(p.Height(), height);
        EXPECT_EQ(p.Pixel(10, 5), 0xFF000000 | kFrame[k]) << k;
        EXPECT_EQ(p.Pixel(0, 5) >> 24, 0u) << k;  // frame 0's transparency
        EXPECT_EQ(p.Pixel(2, 5) >> 24, 0xFFu) << k;
        if (height > 24) {
            EXPECT_EQ(p.Pixel(10, std::min(height, 30) - 1), 0xFF000000 | kMagenta) << k;
        }
        if (height > 30) {
            EXPECT_EQ(p.Pixel(10, height - 1), 0xFF000000u) << k;  // opaque black
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Heights, VxButtonStrip,
                         testing::Values(StripCase{"shorter_than_24", 10}, StripCase{"exactly_24", 24},
                                         StripCase{"taller_than_24", 28}, StripCase{"taller_than_strip", 34}),
                         [](const testing::TestParamInfo<StripCase>& info) { return std::string(info.param.name); });

TEST(VxButtonStripRules, NothingIsSplitWithoutOneImageOrWithAnEmptyStrip) {
    TVxButton button(nullptr);
    button.SetBounds(0, 0, 20, 24);
    TPNGObject strip;
    MakeStrip(strip);
    button.SetImage(strip);  // OneImage False
    EXPECT_TRUE(button.ImageNormal().Empty());
    TPNGObject empty;
    button.SetImage(empty);
    button.SetOneImage(true);  // empty strip
    EXPECT_TRUE(button.ImageNormal().Empty());
    button.SetImage(strip);
    EXPECT_EQ(button.ImageDisabled().Pixel(10, 5), 0xFF000000 | kFrame[3]);
}

TEST(VxButtonStripRules, ZeroWidthFailsAndLeavesTheCopies) {
    TVxButton button(nullptr);
    button.SetBounds(0, 0, 0, 24);
    TPNGObject strip;
    MakeStrip(strip);
    button.SetImage(strip);
    EXPECT_THROW(button.SetOneImage(true), EPNGError);
    EXPECT_EQ(button.ImageNormal().Width(), 80);
    EXPECT_EQ(button.ImageDisabled().Width(), 80);
}

TEST(VxButtonStripRules, DrawnFrameShowsRowsBelowTwentyFourFromTheFirstFrame) {
    TestHost host;
    TVxButton button(nullptr);
    button.SetParent(&host.Form());
    button.SetBounds(20, 20, 20, 28);
    button.SetButtonStyle(bsNoFrame);
    button.SetOneImage(true);
    TPNGObject strip;
    MakeStrip(strip);
    button.SetImage(strip);
    button.SetEnabled(false);
    EXPECT_EQ(host.Pixel(30, 25), kFrame[3]);
    EXPECT_EQ(host.Pixel(30, 20 + 26), kMagenta);
    EXPECT_EQ(host.Pixel(20, 25), kParent);
}
}  // namespace
