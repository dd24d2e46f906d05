// The picture check box: its state table under real mouse input, the
// Checked rules, and what it draws.
#include <gtest/gtest.h>

#include "TestHost.h"
#include "TestPictures.h"
#include "controls/uZQCheckBox.h"

namespace {
const std::uint32_t kParent = Rgb(kParentColour);
// Frame colours of the unchecked and the checked strip.
constexpr std::uint32_t kUnchecked[] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00};
constexpr std::uint32_t kChecked[] = {0x800000, 0x008000, 0x000080, 0x808000};
constexpr Spots kSpots{{30, 30}, {100, 30}, {180, 90}};

// 88 x 20: four 22 x 20 frames; frame 0's first column is transparent and
// its last one half transparent; other frames are opaque everywhere.
void MakeStrip(TPNGObject& strip, const std::uint32_t (&colours)[4]) {
    MakePicture(strip, 88, 20, [&colours](int x, int) -> std::uint32_t {
        if (x == 0) return 0x00000000;
        if (x == 21) return 0x80000000 | colours[0];
        return 0xFF000000 | colours[x / 22];
    });
}

int FrameOf(TVxButtonState state) {
    const int frames[] = {0, 2, 1, 3};  // normal, pressed, over, disabled
    return frames[state];
}

// A check box at (20, 20), 100 x 24, with both strips and no caption.
void SetUpCheckBox(TZQCheckBox& box, TWinControl& parent) {
    box.SetParent(&parent);
    box.SetBounds(20, 20, 100, 24);
    TPNGObject strip;
    MakeStrip(strip, kUnchecked);
    box.SetUnCheckImage(strip);
    MakeStrip(strip, kChecked);
    box.SetCheckImage(strip);
}

std::uint32_t BoxColour(bool checked, TVxButtonState state) {
    return (checked ? kChecked : kUnchecked)[FrameOf(state)];
}

struct InputCase {
    const char* name;
    std::vector<Step> steps;
    const char* events;
    TVxButtonState state;
    bool checked;
};

// Failure messages name the case.
[[maybe_unused]] void PrintTo(const InputCase& c, std::ostream* out) { *out << c.name; }

using S = Step;
const InputCase kInputCases[] = {
    {"enter_and_leave", {S::Over, S::Aside}, "Enter Move Exit", stNormal, false},
    {"leave_the_form", {S::Over, S::Off}, "Enter Move Exit", stNormal, false},
    {"click_on_the_box", {S::Over, S::PressL, S::ReleaseL}, "Enter Move DownL Click UpL", stOver, true},
    {"click_on_the_caption", {S::Over2, S::PressL, S::ReleaseL}, "Enter Move DownL Click UpL", stOver, true},
    {"two_clicks", {S::Over, S::PressL, S::ReleaseL, S::PressL, S::ReleaseL},
     "Enter Move DownL Click UpL DownL Click UpL", stOver, false},
    {"press_shows_pressed", {S::Over, S::PressL}, "Enter Move DownL", stPressed, false},
    {"move_keeps_the_state", {S::Over, S::PressL, S::Over2}, "Enter Move DownL Move", stPressed, false},
    {"release_elsewhere_gives_no_click", {S::Over, S::PressL, S::Aside, S::ReleaseL},
     "Enter Move DownL Exit Move UpL", stNormal, false},
    {"right_and_middle_only_release", {S::Over, S::PressR, S::ReleaseR, S::PressM, S::ReleaseM},
     "Enter Move UpR UpM", stOver, false},
    {"double_click_inverts_twice", {S::Over, S::Dbl}, "Enter Move DownL Click UpL Dbl DownL2 UpL", stOver, false},
    {"disabled_ignores_the_mouse", {S::Disable, S::Over, S::PressL, S::ReleaseL, S::Aside}, "", stDisabled,
     false},
    {"enabled_again_is_normal", {S::Over, S::PressL, S::ReleaseL, S::Disable, S::Enable},
     "Enter Move DownL Click UpL", stNormal, true},
};

class ZQCheckBoxInput : public testing::TestWithParam<InputCase> {};

TEST_P(ZQCheckBoxInput, EventsStateCheckedAndFrame) {
    const InputCase& c = GetParam();
    TestHost host;
    TZQCheckBox box(nullptr);
    SetUpCheckBox(box, host.Form());
    EventLog log;
    Wire(box, log);
    RunSteps(host, box, c.steps, kSpots);
    EXPECT_EQ(log.Text(), c.events);
    EXPECT_EQ(box.VisualState(), c.state);
    EXPECT_EQ(box.Checked(), c.checked);
    EXPECT_EQ(host.Pixel(20 + 10, 20 + 13), BoxColour(c.checked, c.state));
}

INSTANTIATE_TEST_SUITE_P(Table, ZQCheckBoxInput, testing::ValuesIn(kInputCases),
                         [](const testing::TestParamInfo<InputCase>& info) { return std::string(info.param.name); });

// Exposes the click methods that the platform calls.
class CodeClickedCheckBox : public TZQCheckBox {
public:
    using TZQCheckBox::TZQCheckBox;
    using TZQCheckBox::Click;
    using TZQCheckBox::DblClick;
};

TEST(ZQCheckBox, ConstructionDefaults) {
    TZQCheckBox box(nullptr);
    EXPECT_EQ(box.Width(), 100);
    EXPECT_EQ(box.Height(), 24);
    EXPECT_FALSE(box.Checked());
    EXPECT_EQ(box.VisualState(), stNormal);
    EXPECT_TRUE(box.CheckImage().Empty() && box.UnCheckImage().Empty());
}

TEST(ZQCheckBox, CheckedWritesAreIgnoredWhenDisabledButClicksInvert) {
    CodeClickedCheckBox box(nullptr);
    box.SetChecked(true);
    EXPECT_TRUE(box.Checked());
    box.SetEnabled(false);
    box.SetChecked(false);
    EXPECT_TRUE(box.Checked());
    box.Click();
    EXPECT_FALSE(box.Checked());
    box.DblClick();
    EXPECT_TRUE(box.Checked());
}

TEST(ZQCheckBox, ClickHandlerSeesTheValueBeforeTheClick) {
    TestHost host;
    TZQCheckBox box(nullptr);
    SetUpCheckBox(box, host.Form());
    std::vector<bool> seen;
    box.OnClick = [&](TObject* sender) { seen.push_back(static_cast<TZQCheckBox*>(sender)->Checked()); };
    host.MoveTo(kSpots.over.x, kSpots.over.y);
    host.Press();
    host.Release();
    host.Press();
    host.Release();
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
}

TEST(ZQCheckBox, ParentIsNotToldThatTheMouseEntered) {
    TestHost host;
    RecordingPanel panel(nullptr);
    panel.SetParent(&host.Form());
    panel.SetBounds(0, 0, 200, 100);
    TZQCheckBox box(nullptr);
    SetUpCheckBox(box, panel);
    EventLog log;
    Wire(box, log);
    host.MoveTo(kSpots.over.x, kSpots.over.y);
    EXPECT_EQ(log.Text(), "Enter Move");
    EXPECT_TRUE(panel.entered.empty());
}

// The box at rows 3 to 22 and columns 0 to 21, with frame 0's transparency,
// for both values and every state the control can be put in from code.
TEST(ZQCheckBoxPaint, BoxPlaceAndTransparencyInEveryFrame) {
    TestHost host;
    TZQCheckBox box(nullptr);
    SetUpCheckBox(box, host.Form());
    for (bool checked : {false, true})
        for (bool enabled : {true, false}) {
            SCOPED_TRACE(testing::Message() << "checked " << checked << " enabled " << enabled);
            box.SetEnabled(true);
            box.SetChecked(checked);
            box.SetEnabled(enabled);
            host.Pump();
            const TestHost::Snapshot shot = TestHost::Capture(host.Form().Handle());
            auto at = [&](int x, int y) { return shot.At(20 + x, 20 + y); };
            const std::uint32_t colour = BoxColour(checked, enabled ? stNormal : stDisabled);
            EXPECT_EQ(at(10, 2), kParent);
            EXPECT_EQ(at(10, 3), colour);
            EXPECT_EQ(at(10, 22), colour);
            EXPECT_EQ(at(10, 23), kParent);
            EXPECT_EQ(at(1, 12), colour);
            EXPECT_EQ(at(0, 12), kParent);  // frame 0's transparent column
            EXPECT_NE(at(21, 12), colour);  // frame 0's half-transparent column
            EXPECT_NE(at(21, 12), kParent);
            EXPECT_EQ(at(22, 12), kParent);
        }
}

TEST(ZQCheckBoxPaint, CaptionAtTwentyFourCentredOnTheHeightEvenWithoutABox) {
    TestHost host;
    TZQCheckBox box(nullptr);
    box.SetParent(&host.Form());
    box.SetBounds(20, 20, 100, 24);
    box.Font().SetName("WenQuanYi Micro Hei");
    box.Font().SetHeight(-14);
    box.Font().SetColor(0x0000FF);  // red
    box.SetCaption("II");
    box.SetEnabled(false);  // caption keeps its colour
    host.Pump();
    const TestHost::Snapshot shot = TestHost::Capture(host.Form().Handle());
    RECT red{1000, 1000, -1, -1};
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 100; ++x)
            if (shot.At(20 + x, 20 + y) == 0xFF0000) {
                red.left = std::min<LONG>(red.left, x);
                red.top = std::min<LONG>(red.top, y);
                red.right = std::max<LONG>(red.right, x + 1);
                red.bottom = std::max<LONG>(red.bottom, y + 1);
            }
    ASSERT_LT(red.left, red.right) << "no caption pixel";
    EXPECT_GE(red.left, 24);
    EXPECT_LE(red.left, 28);
    EXPECT_NEAR(red.top, 24 - red.bottom, 4);
    EXPECT_EQ(shot.At(20 + 10, 20 + 12), kParent);  // no box
}
}  // namespace
