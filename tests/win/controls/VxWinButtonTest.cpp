// The windowed picture button: its state table under real mouse input, the
// sibling release, and the frames it composes over its parent's content.
#include <sstream>
#include <gtest/gtest.h>

#include "TestHost.h"
#include "TestPictures.h"
#include "controls/uVxButton.h"
#include "controls/uVxWinButton.h"

namespace {
constexpr std::uint32_t kNormal = 0xFF0000, kDown = 0x00FF00, kOver = 0x0000FF, kDisabled = 0xFFFF00;
constexpr std::uint32_t kRed = 0xFF0000, kGreen = 0x00FF00;
const std::uint32_t kParent = Rgb(kParentColour);
constexpr Spots kSpots{{30, 28}, {45, 30}, {150, 80}};

std::uint32_t ColourOf(TVxButtonState state) {
    const std::uint32_t colours[] = {kNormal, kDown, kOver, kDisabled};
    return colours[state];
}

void SetUpButton(TVxWinButton& button, TWinControl& parent) {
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

// Every mouse-move message over an enabled, unlatched button raises
// OnMouseEnter, besides the enter notification; OnMouseMove never comes.
// Failure messages name the case.
[[maybe_unused]] void PrintTo(const InputCase& c, std::ostream* out) { *out << c.name; }

using S = Step;
const InputCase kInputCases[] = {
    {"enter_then_every_move_raises_enter", blImage, {S::Over, S::Over2}, "Enter Enter Enter", stOver, false},
    {"enter_and_leave", blImage, {S::Over, S::Aside}, "Enter Enter Exit", stNormal, false},
    {"leave_the_form", blImage, {S::Over, S::Off}, "Enter Enter Exit", stNormal, false},
    {"click", blImage, {S::Over, S::PressL, S::ReleaseL}, "Enter Enter DownL Click UpL", stOver, true},
    {"press_shows_down_picture", blImage, {S::Over, S::PressL}, "Enter Enter DownL", stPressed, true},
    {"move_while_pressed_turns_over", blImage, {S::Over, S::PressL, S::Over2}, "Enter Enter DownL Enter", stOver,
     true},
    {"release_elsewhere_gives_no_click", blImage, {S::Over, S::PressL, S::Aside, S::ReleaseL},
     "Enter Enter DownL Exit Enter UpL", stOver, true},
    {"right_and_middle_only_release", blImage, {S::Over, S::PressR, S::ReleaseR, S::PressM, S::ReleaseM},
     "Enter Enter UpR UpM", stOver, false},
    {"double_click", blImage, {S::Over, S::Dbl}, "Enter Enter DownL Click UpL Dbl DownL2 UpL", stOver, true},
    {"disabled_ignores_the_mouse", blImage, {S::Disable, S::Over, S::PressL, S::ReleaseL, S::Aside}, "",
     stDisabled, false},
    {"disabled_takes_no_double_click", blImage, {S::Disable, S::Over, S::Dbl, S::Aside}, "", stDisabled, false},
    {"disabled_while_pressed_gives_no_click", blImage, {S::Over, S::PressL, S::Disable, S::ReleaseL}, "Enter Enter DownL",
     stDisabled, true},
    {"enabled_again_is_normal", blImage, {S::Disable, S::Enable}, "", stNormal, false},
    {"latched_ignores_all_but_clicks", blDownImage,
     {S::Over, S::PressL, S::ReleaseL, S::Aside, S::Over, S::PressL, S::ReleaseL},
     "Enter Enter DownL Click UpL Click UpL", stPressed, true},
    {"written_down_shows_until_next_move", blImage, {S::Over, S::SetDown}, "Enter Enter", stPressed, true},
    {"written_down_then_move", blImage, {S::Over, S::SetDown, S::Over2}, "Enter Enter Enter", stOver, true},
    {"down_not_written_when_disabled", blImage, {S::Disable, S::SetDown}, "", stDisabled, false},
};

class VxWinButtonInput : public testing::TestWithParam<InputCase> {};

// "Enter Enter DownL Enter" -> "Enter DownL Enter".
std::string WithoutRepeatedEnters(const std::string& events) {
    std::string out;
    std::string last;
    std::istringstream words(events);
    for (std::string word; words >> word; last = word)
        if (!(word == "Enter" && last == "Enter")) out += (out.empty() ? "" : " ") + word;
    return out;
}

TEST_P(VxWinButtonInput, EventsStateDownAndPicture) {
    const InputCase& c = GetParam();
    TestHost host;
    TVxWinButton button(nullptr);
    SetUpButton(button, host.Form());
    button.SetButtonLayout(c.layout);
    EventLog log;
    Wire(button, log);
    RunSteps(host, button, c.steps, kSpots, [&](bool down) { button.SetDown(down); });
    // Every mouse move raises Enter (EnterPerMove checks the count); here
    // only their order with the other events counts, as X may send a
    // pointer motion twice.
    EXPECT_EQ(WithoutRepeatedEnters(log.Text()), WithoutRepeatedEnters(c.events));
    EXPECT_EQ(button.VisualState(), c.state);
    EXPECT_EQ(button.Down(), c.down);
    EXPECT_EQ(TestHost::Pixel(button.Handle(), 20, 9), ColourOf(c.state));
}

INSTANTIATE_TEST_SUITE_P(Table, VxWinButtonInput, testing::ValuesIn(kInputCases),
                         [](const testing::TestParamInfo<InputCase>& info) { return std::string(info.param.name); });

TEST(VxWinButton, ConstructionDefaults) {
    TVxWinButton button(nullptr);
    EXPECT_EQ(button.Width(), 75);
    EXPECT_EQ(button.Height(), 25);
    EXPECT_EQ(button.ButtonLayout(), blImage);
    EXPECT_EQ(button.ButtonStyle(), bsDefault);
    EXPECT_EQ(button.VisualState(), stNormal);
    EXPECT_FALSE(button.Down());
    EXPECT_FALSE(button.ShowCaption());
}

namespace {

// Counts the mouse-move messages this thread takes for one window while it
// lives: the posted ones and any the window system adds (X may report a
// pointer motion again, late).
class MoveCounter {
public:
    explicit MoveCounter(HWND window) {
        window_ = window;
        count_ = 0;
        hook_ = SetWindowsHookExW(WH_GETMESSAGE, &Taken, nullptr, GetCurrentThreadId());
    }
    ~MoveCounter() { UnhookWindowsHookEx(hook_); }
    MoveCounter(const MoveCounter&) = delete;
    MoveCounter& operator=(const MoveCounter&) = delete;
    bool Hooked() const { return hook_ != nullptr; }
    int Count() const { return count_; }

private:
    static LRESULT CALLBACK Taken(int code, WPARAM removal, LPARAM message) {
        const MSG& msg = *reinterpret_cast<const MSG*>(message);
        if (code == HC_ACTION && removal == PM_REMOVE && msg.message == WM_MOUSEMOVE && msg.hwnd == window_) ++count_;
        return CallNextHookEx(nullptr, code, removal, message);
    }
    static inline HWND window_ = nullptr;
    static inline int count_ = 0;
    HHOOK hook_ = nullptr;
};

}  // namespace

TEST(VxWinButton, OneEnterPerMoveMessage) {
    TestHost host;
    TVxWinButton button(nullptr);
    SetUpButton(button, host.Form());
    EventLog log;
    Wire(button, log);
    host.MoveTo(kSpots.over.x, kSpots.over.y);
    log.entries.clear();
    const MoveCounter moves(button.Handle());
    ASSERT_TRUE(moves.Hooked());
    for (int i = 0; i < 3; ++i) PostMessageW(button.Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(10, 5));
    host.Pump();
    ASSERT_GE(moves.Count(), 3);
    std::string enters;
    for (int i = 0; i < moves.Count(); ++i) enters += i ? " Enter" : "Enter";
    EXPECT_EQ(log.Text(), enters);
}

TEST(VxWinButton, PressReleasesEveryOtherWindowedButtonOfTheParent) {
    TestHost host;
    TVxWinButton a(nullptr), latching(nullptr), disabled(nullptr);
    TVxButton graphic(nullptr);
    TForm elsewhere(nullptr);
    TVxWinButton other(nullptr);
    SetUpButton(a, host.Form());
    latching.SetParent(&host.Form());
    latching.SetBounds(100, 20, 40, 19);
    latching.SetButtonLayout(blDownImage);
    disabled.SetParent(&host.Form());
    disabled.SetBounds(150, 20, 40, 19);
    graphic.SetParent(&host.Form());
    graphic.SetBounds(100, 60, 40, 19);
    other.SetParent(&elsewhere);
    for (TVxWinButton* button : {&latching, &disabled, &other}) button->SetDown(true);
    graphic.SetDown(true);
    disabled.SetEnabled(false);
    a.SetDown(true);  // writing Down releases nobody
    EXPECT_TRUE(latching.Down());
    a.SetDown(false);

    host.MoveTo(kSpots.over.x, kSpots.over.y);
    host.Press();
    host.Release();
    EXPECT_TRUE(a.Down());
    EXPECT_FALSE(latching.Down());
    EXPECT_EQ(latching.VisualState(), stNormal);
    EXPECT_TRUE(disabled.Down());
    EXPECT_TRUE(graphic.Down());
    EXPECT_TRUE(other.Down());
}

// A windowed button over the form and, in its top half, over a green
// windowless button: what shows through its picture is what lies under it.
struct Composition : testing::Test {
    TestHost host;
    TVxButton under{nullptr};
    TVxWinButton button{nullptr};
    Composition() {
        under.SetParent(&host.Form());
        under.SetBounds(10, 10, 80, 20);  // rows 0 to 9 of the windowed button
        under.SetButtonStyle(bsNoFrame);
        TPNGObject green;
        MakeSolid(green, 80, 20, 0xFF000000 | kGreen);
        under.SetImageNormal(green);
        button.SetParent(&host.Form());
        button.SetBounds(20, 20, 40, 19);
        button.SetButtonStyle(bsNoFrame);
        TPNGObject picture;
        MakePicture(picture, 37, 17, [](int x, int) -> std::uint32_t {
            if (x < 10) return 0xFF000000 | kRed;
            if (x < 18) return 0x80FFFFFF;
            return 0;
        });
        button.SetImageNormal(picture);
        button.SetImageOver(picture);
        button.SetImageDown(picture);
        host.Pump();
    }
    TestHost::Snapshot Shot() { return TestHost::Capture(button.Handle()); }
};

TEST_F(Composition, TransparentPartsAndTheRestShowWhatLiesUnderTheButton) {
    for (TVxButtonStyle style : {bsNoFrame, bsFlat}) {
        button.SetButtonStyle(style);
        const TestHost::Snapshot shot = Shot();
        EXPECT_EQ(shot.At(5, 5), kRed);
        EXPECT_TRUE(Near(shot.At(12, 5), 0x80FF80, 2)) << std::hex << shot.At(12, 5);  // white on green
        EXPECT_EQ(shot.At(25, 5), kGreen);
        EXPECT_EQ(shot.At(25, 15), kParent);
        for (int x = 37; x < 40; ++x) {
            EXPECT_EQ(shot.At(x, 5), kGreen) << x;
            EXPECT_EQ(shot.At(x, 15), kParent) << x;
        }
        for (int y = 17; y < 19; ++y) EXPECT_EQ(shot.At(5, y), kParent) << y;
    }
}

TEST_F(Composition, DisabledWithoutPictureShowsOnlyTheBackground) {
    button.SetEnabled(false);
    host.Pump();
    const TestHost::Snapshot shot = Shot();
    EXPECT_EQ(shot.At(5, 5), kGreen);
    EXPECT_EQ(shot.At(5, 15), kParent);
}

TEST_F(Composition, EveryPaintTakesTheParentAsItIsNow) {
    host.Form().SetColor(0x00FF00FF);  // magenta
    button.Repaint();
    EXPECT_EQ(Shot().At(25, 15), 0xFF00FFu);
}

TEST_F(Composition, DefaultStyleFramesTheComposedFrame) {
    button.SetButtonStyle(bsDefault);
    const TestHost::Snapshot shot = Shot();
    EXPECT_EQ(shot.At(0, 0), Rgb(clBtnHighlight));
    EXPECT_EQ(shot.At(39, 18), Rgb(clBtnShadow));
    EXPECT_EQ(shot.At(5, 5), kRed);
    EXPECT_EQ(shot.At(25, 15), kParent);
}

TEST_F(Composition, CaptionKeepsTheFontColourWhenDisabled) {
    button.Font().SetName("WenQuanYi Micro Hei");
    button.Font().SetHeight(-14);
    button.Font().SetColor(0x0000FF);  // red
    button.SetCaption("II");
    button.SetShowCaption(true);
    button.SetImageNormal(TPNGObject{});
    button.SetEnabled(false);
    host.Pump();
    const TestHost::Snapshot shot = Shot();
    int red = 0, grey = 0;
    for (std::uint32_t pixel : shot.pixels) {
        red += pixel == kRed;
        grey += pixel == 0x838383;
    }
    EXPECT_GT(red, 0);
    EXPECT_EQ(grey, 0);
}
}  // namespace
