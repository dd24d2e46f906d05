// The windowless picture button: its state table under real mouse input,
// Down and groups, what it draws, and strip pictures.
#include <gtest/gtest.h>

#include "TestHost.h"
#include "TestPictures.h"
#include "controls/uVxButton.h"

namespace {
constexpr std::uint32_t kNormal = 0xFF0000, kDown = 0x00FF00, kOver = 0x0000FF, kDisabled = 0xFFFF00;
constexpr Spots kSpots{{30, 28}, {45, 30}, {150, 80}};

std::uint32_t ColourOf(TVxButtonState state) {
    const std::uint32_t colours[] = {kNormal, kDown, kOver, kDisabled};
    return colours[state];
}

// A 40 x 19 button at (20, 20) with one opaque colour per state.
void SetUpButton(TVxButton& button, TWinControl& parent) {
    button.SetParent(&parent);
    button.SetBounds(20, 20, 40, 19);
    button.SetButtonStyle(bsNoFrame);
    TPNGObject picture;
    MakeSolid(picture, 40, 19, 0xFF000000 | kNormal);
    button.SetImageNormal(picture);
    MakeSolid(picture, 40, 19, 0xFF000000 | kDown);
    button.SetImageDown(picture);
    MakeSolid(picture, 40, 19, 0xFF000000 | kOver);
    button.SetImageOver(picture);
    MakeSolid(picture, 40, 19, 0xFF000000 | kDisabled);
    button.SetImageDisabled(picture);
}

struct InputCase {
    const char* name;
    TVxButtonLayout layout;
    std::vector<Step> steps;
    const char* events;
    TVxButtonState state;
    bool down;
};

// Failure messages name the case.
[[maybe_unused]] void PrintTo(const InputCase& c, std::ostream* out) { *out << c.name; }

using S = Step;
const InputCase kInputCases[] = {
    {"enter_and_leave", blImage, {S::Over, S::Aside}, "Enter Move Exit", stNormal, false},
    {"leave_the_form", blImage, {S::Over, S::Off}, "Enter Move Exit", stNormal, false},
    {"click", blImage, {S::Over, S::PressL, S::ReleaseL}, "Enter Move DownL Click UpL", stOver, true},
    {"press_shows_down_picture", blImage, {S::Over, S::PressL}, "Enter Move DownL", stPressed, true},
    {"move_while_pressed_turns_over", blImage, {S::Over, S::PressL, S::Over2, S::ReleaseL},
     "Enter Move DownL Move Click UpL", stOver, true},
    // The capture keeps the moves coming to the button: it turns over again.
    {"release_elsewhere_gives_no_click", blImage, {S::Over, S::PressL, S::Aside, S::ReleaseL},
     "Enter Move DownL Exit Move UpL", stOver, true},
    {"right_and_middle_only_release", blImage, {S::Over, S::PressR, S::ReleaseR, S::PressM, S::ReleaseM},
     "Enter Move UpR UpM", stOver, false},
    {"double_click", blImage, {S::Over, S::Dbl}, "Enter Move DownL Click UpL Dbl DownL2 UpL", stOver, true},
    {"disabled_ignores_the_mouse", blImage, {S::Disable, S::Over, S::PressL, S::ReleaseL, S::Aside}, "",
     stDisabled, false},
    {"enabled_again_is_normal", blImage, {S::Disable, S::Over, S::Enable}, "", stNormal, false},
    {"latched_ignores_all_but_clicks", blDownImage,
     {S::Over, S::PressL, S::ReleaseL, S::Aside, S::Over, S::PressL, S::ReleaseL},
     "Enter Move DownL Click UpL Move Click UpL", stPressed, true},
    {"latched_reenabled_shows_normal_keeps_down", blDownImage,
     {S::Over, S::PressL, S::ReleaseL, S::Disable, S::Enable, S::Over2, S::PressL, S::ReleaseL},
     "Enter Move DownL Click UpL Move UpL", stNormal, true},
    {"latched_released_by_writing_down", blDownImage,
     {S::Over, S::PressL, S::ReleaseL, S::ClearDown, S::Over2}, "Enter Move DownL Click UpL Move", stOver, false},
    {"written_down_shows_until_next_move", blImage, {S::Over, S::SetDown}, "Enter Move", stPressed, true},
    {"written_down_then_move", blImage, {S::Over, S::SetDown, S::Over2}, "Enter Move Move", stOver, true},
    {"down_not_written_when_disabled", blImage, {S::Disable, S::SetDown}, "", stDisabled, false},
    {"down_image_stays_pressed_while_moving", blDownImage, {S::Over, S::PressL, S::Over2, S::ReleaseL},
     "Enter Move DownL Move Click UpL", stPressed, true},
};

class VxButtonInput : public testing::TestWithParam<InputCase> {};

TEST_P(VxButtonInput, EventsStateDownAndPicture) {
    const InputCase& c = GetParam();
    TestHost host;
    TVxButton button(nullptr);
    SetUpButton(button, host.Form());
    button.SetButtonLayout(c.layout);
    EventLog log;
    Wire(button, log);
    RunSteps(host, button, c.steps, kSpots, [&](bool down) { button.SetDown(down); });
    EXPECT_EQ(log.Text(), c.events);
    EXPECT_EQ(button.VisualState(), c.state);
    EXPECT_EQ(button.Down(), c.down);
    EXPECT_EQ(host.Pixel(40, 29), ColourOf(c.state));
}

INSTANTIATE_TEST_SUITE_P(Table, VxButtonInput, testing::ValuesIn(kInputCases),
                         [](const testing::TestParamInfo<InputCase>& info) { return std::string(info.param.name); });

TEST(VxButton, ParentIsToldThatTheMouseEntered) {
    TestHost host;
    RecordingPanel panel(nullptr);
    panel.SetParent(&host.Form());
    panel.SetBounds(0, 0, 200, 100);
    TVxButton button(nullptr);
    SetUpButton(button, panel);
    button.SetEnabled(false);  // told even when the button itself ignores it
    host.MoveTo(kSpots.over.x, kSpots.over.y);
    ASSERT_EQ(panel.entered.size(), 1u);
    EXPECT_EQ(panel.entered[0], reinterpret_cast<LPARAM>(&button));
}

TEST(VxButton, ConstructionDefaults) {
    TVxButton button(nullptr);
    EXPECT_EQ(button.Width(), 75);
    EXPECT_EQ(button.Height(), 25);
    EXPECT_EQ(button.ButtonLayout(), blImage);
    EXPECT_EQ(button.ButtonStyle(), bsDefault);
    EXPECT_EQ(button.VisualState(), stNormal);
    EXPECT_FALSE(button.Down());
    EXPECT_FALSE(button.ShowCaption());
    EXPECT_FALSE(button.OneImage());
    EXPECT_EQ(button.GroupID(), 0);
    EXPECT_TRUE(button.ImageNormal().Empty() && button.ImageDown().Empty() && button.ImageOver().Empty() &&
                button.ImageDisabled().Empty() && button.Image().Empty());
}

// Groups: one parent, buttons a and b in group 1, c in group 2, d and e in
// group 0; another parent's button f in group 1.
struct Group {
    TestHost host;
    TForm elsewhere{nullptr};
    TVxButton a{nullptr}, b{nullptr}, c{nullptr}, d{nullptr}, e{nullptr}, f{nullptr};
    Group() {
        TVxButton* onForm[] = {&a, &b, &c, &d, &e};
        for (int i = 0; i < 5; ++i) {
            onForm[i]->SetParent(&host.Form());
            onForm[i]->SetBounds(5 + 45 * i, 5, 40, 19);
        }
        f.SetParent(&elsewhere);
        a.SetGroupID(1);
        b.SetGroupID(1);
        c.SetGroupID(2);
        f.SetGroupID(1);
    }
    void ClickOn(TVxButton& button) {
        host.MoveTo(button.Left() + 10, button.Top() + 10);
        host.Press();
        host.Release();
    }
};

TEST(VxButtonGroup, PressingReleasesOnlyTheSameGroupOnTheSameParent) {
    Group g;
    g.ClickOn(g.a);
    g.c.SetDown(true);
    g.f.SetDown(true);
    g.ClickOn(g.b);
    EXPECT_FALSE(g.a.Down());
    EXPECT_EQ(g.a.VisualState(), stNormal);
    EXPECT_TRUE(g.b.Down());
    EXPECT_TRUE(g.c.Down());
    EXPECT_TRUE(g.f.Down());
}

TEST(VxButtonGroup, GroupZeroButtonsReleaseOneAnotherWhenPressed) {
    Group g;
    g.ClickOn(g.d);
    g.a.SetDown(true);
    g.ClickOn(g.e);
    EXPECT_FALSE(g.d.Down());
    EXPECT_TRUE(g.e.Down());
    EXPECT_TRUE(g.a.Down());
}

TEST(VxButtonGroup, WritingDownReleasesTheGroupButNotInGroupZero) {
    Group g;
    g.a.SetDown(true);
    g.b.SetDown(true);
    EXPECT_FALSE(g.a.Down());
    g.d.SetDown(true);
    g.e.SetDown(true);
    EXPECT_TRUE(g.d.Down());  // writing Down in group 0 releases nobody
}

TEST(VxButtonGroup, DisabledMemberKeepsDown) {
    Group g;
    g.a.SetDown(true);
    g.a.SetEnabled(false);
    g.ClickOn(g.b);
    EXPECT_TRUE(g.a.Down());
    EXPECT_TRUE(g.b.Down());
}

TEST(VxButtonGroup, TwoDownInOneGroupEndWithTheReleasedOnesUp) {
    Group g;
    g.a.SetGroupID(0);
    g.b.SetGroupID(0);
    g.a.SetDown(true);  // group 0: nobody released
    g.b.SetDown(true);
    g.a.SetGroupID(3);
    g.b.SetGroupID(3);
    g.a.SetDown(false);
    EXPECT_FALSE(g.a.Down());
    EXPECT_FALSE(g.b.Down());

    g.a.SetDown(true);
    g.b.SetGroupID(0);
    g.b.SetDown(true);
    g.b.SetGroupID(3);
    g.ClickOn(g.c);  // not in the group: nothing changes
    g.c.SetGroupID(3);
    g.ClickOn(g.c);
    EXPECT_FALSE(g.a.Down());
    EXPECT_FALSE(g.b.Down());
    EXPECT_TRUE(g.c.Down());
    EXPECT_EQ(g.c.VisualState(), stOver);
}

TEST(VxButton, GroupIdWriteReleasesNobody) {
    Group g;
    g.a.SetDown(true);
    g.c.SetDown(true);
    g.c.SetGroupID(1);
    EXPECT_TRUE(g.a.Down());
    EXPECT_TRUE(g.c.Down());
}
}  // namespace
