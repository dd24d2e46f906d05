// The frameless window's chrome seen from outside: dragging by the pictures,
// the rounded region and the hidden tab strip.
#include <gtest/gtest.h>

#include "WizardWindow.h"

using namespace vx::test;
using namespace wizard;

namespace {

RECT WindowRect(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect;
}

GUITHREADINFO ThreadInfo(HWND window) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info);
    return info;
}

// Whether the window's thread runs the window system's move loop for it.
bool InMoveLoop(HWND window) {
    const GUITHREADINFO info = ThreadInfo(window);
    return (info.flags & GUI_INMOVESIZE) && info.hwndMoveSize == window;
}

// Whether the window's thread holds the mouse: a pressed control captures
// it, and so does the move loop.
bool HoldsMouse(HWND window) { return ThreadInfo(window).hwndCapture != nullptr || InMoveLoop(window); }

struct Drag {
    POINT moved{};                // how far the window went
    bool moveLoopStarted = false;
    bool moveLoopEnded = false;   // after the release
    int slack = 0;                // mouse moves it took to start the loop
};

// Presses at `start` (client coordinates), moves the mouse by (dx, dy) in a
// few steps as a hand does, and releases. Each step waits for the program to
// take the one before.
Drag DragBy(HWND window, POINT start, int dx, int dy) {
    Drag drag;
    const RECT before = WindowRect(window);
    MoveMouse(window, start.x, start.y);
    POINT cursor = start;
    ClientToScreen(window, &cursor);
    MouseDown();
    EXPECT_TRUE(WaitUntil([&] { return HoldsMouse(window); }, 30000)) << "the press was not taken";
    drag.moveLoopStarted = InMoveLoop(window);
    for (int step = 1; step <= 4; ++step) {
        MoveCursorTo({cursor.x + dx * step / 4, cursor.y + dy * step / 4});
        RoundTrip(window);
        drag.moveLoopStarted = drag.moveLoopStarted || InMoveLoop(window);
    }
    MouseUp();
    drag.moveLoopEnded = WaitUntil([&] { return !HoldsMouse(window); }, 30000);
    RoundTrip(window);  // the move command has returned: the window is where it stays
    const RECT after = WindowRect(window);
    // Measured at the window's centre: the move, not a change of the
    // window's size that keeps its centre (seen under load in one run of
    // many: left and top 6 and 3 pixels further than the mouse went).
    drag.moved = {(after.left + after.right - before.left - before.right) / 2,
                  (after.top + after.bottom - before.top - before.bottom) / 2};
    return drag;
}

// Presses on the background at `start` (client coordinates); the window
// system's move loop starts on a move with the button held. A move taken
// before the press would be lost, so the mouse is nudged one pixel further
// right at a time until the loop runs: the loop's anchor is the press or one
// of those nudges (`slack` is how many there were). From there the mouse moves by
// (dx, dy) in steps, each time until the window has followed, and releases.
Drag DragInMoveLoop(HWND window, POINT start, int dx, int dy) {
    Drag drag;
    MoveMouse(window, start.x, start.y);
    POINT cursor = start;
    ClientToScreen(window, &cursor);
    const RECT before = WindowRect(window);
    MouseDown();
    drag.moveLoopStarted = WaitUntil([&] {
        ++drag.slack;
        MoveCursorTo({cursor.x + drag.slack, cursor.y});
        return InMoveLoop(window);
    }, 30000);
    const POINT from{cursor.x + drag.slack, cursor.y};
    for (int step = 1; drag.moveLoopStarted && step <= 4; ++step) {
        MoveCursorTo({from.x + dx * step / 4, from.y + dy * step / 4});
        WaitUntil([&] {
            const RECT now = WindowRect(window);
            return now.left - before.left >= dx * step / 4 && now.top - before.top >= dy * step / 4;
        }, 20000);
    }
    MouseUp();
    drag.moveLoopEnded = WaitUntil([&] { return !InMoveLoop(window); }, 20000);
    const RECT after = WindowRect(window);
    // Measured at the window's centre: the move, not a change of the
    // window's size that keeps its centre (seen under load in one run of
    // many: left and top 6 and 3 pixels further than the mouse went).
    drag.moved = {(after.left + after.right - before.left - before.right) / 2,
                  (after.top + after.bottom - before.top - before.bottom) / 2};
    return drag;
}

// A plain window of one bright colour over the whole screen, below the
// wizard, so that what shows through the cut corners is known.
class Backdrop {
public:
    static constexpr COLORREF kColour = RGB(255, 0, 255);
    Backdrop() : brush_(CreateSolidBrush(kColour)) {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = DefWindowProcW;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.hbrBackground = brush_;
        windowClass.lpszClassName = L"WizardTestBackdrop";
        RegisterClassW(&windowClass);
        window_ = CreateWindowExW(WS_EX_NOACTIVATE, L"WizardTestBackdrop", L"", WS_POPUP | WS_VISIBLE, 0, 0,
                                  GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), nullptr, nullptr,
                                  windowClass.hInstance, nullptr);
        UpdateWindow(window_);
        // Nobody pumps this window later: pump until the screen shows it.
        EXPECT_TRUE(WaitUntil([] {
            MSG msg;
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
            return CaptureScreen({0, 0, 1, 1}).At(0, 0) == 0xFF00FF;
        }, 30000));
    }
    ~Backdrop() {
        DestroyWindow(window_);
        UnregisterClassW(L"WizardTestBackdrop", GetModuleHandleW(nullptr));
        DeleteObject(brush_);
    }
    Backdrop(const Backdrop&) = delete;
    Backdrop& operator=(const Backdrop&) = delete;

private:
    HBRUSH brush_;
    HWND window_ = nullptr;
};

void FinishWithClose(HWND window) {
    Click(window, kCloseButton);
}

}  // namespace

TEST(WizardChrome, DraggingTheBackgroundMovesTheWindow) {
    MakeWizardSetup(ProductFiles());
    Drag drag;
    const RunResult run = RunWizard([&](HWND window) {
        ASSERT_TRUE(WaitForPage(window, Page::Welcome));
        drag = DragInMoveLoop(window, {80, 110}, 60, 40);
        // The wizard still answers: on to the options page, then close.
        EXPECT_EQ(ShownPage(window), Page::Welcome);
        Click(window, kCustomButton);
        EXPECT_TRUE(WaitForPage(window, Page::Options));
        FinishWithClose(window);
    });
    EXPECT_EQ(run.exitCode, 3u);  // closed without installing
    EXPECT_FALSE(fs::exists(InstallFolder()));
    EXPECT_TRUE(drag.moveLoopStarted);
    EXPECT_TRUE(drag.moveLoopEnded);
    // The move command is the caption's (SC_MOVE | HTCAPTION): once the loop
    // runs, the window follows the mouse, on Windows and under Wine alike.
    // (The loop's anchor is the press or one of the nudges along x.)
    EXPECT_GE(drag.moved.x, 60);
    EXPECT_LE(drag.moved.x, 60 + drag.slack);
    EXPECT_EQ(drag.moved.y, 40);
}

// Controls lie above the pictures: pressing on them and moving never drags.
struct ControlCase {
    const char* name;
    POINT start;
};

void PrintTo(const ControlCase& control, std::ostream* out) { *out << control.name; }

class DraggingAControl : public testing::TestWithParam<ControlCase> {};

TEST_P(DraggingAControl, LeavesTheWindowWhereItIs) {
    MakeWizardSetup(ProductFiles());
    Drag drag;
    const RunResult run = RunWizard([&](HWND window) {
        ASSERT_TRUE(WaitForPage(window, Page::Welcome));
        Click(window, kCustomButton);
        ASSERT_TRUE(WaitForPage(window, Page::Options));
        drag = DragBy(window, GetParam().start, 60, 40);
        // Released away from the control: no click happened either.
        EXPECT_EQ(ShownPage(window), Page::Options);
        FinishWithClose(window);
    });
    EXPECT_EQ(run.exitCode, 3u);  // closed without installing
    EXPECT_TRUE(run.dialogs.empty()) << "the change-path button reacted";
    EXPECT_FALSE(drag.moveLoopStarted);
    EXPECT_EQ(drag.moved.x, 0);
    EXPECT_EQ(drag.moved.y, 0);
}

INSTANTIATE_TEST_SUITE_P(WizardChrome, DraggingAControl,
                         testing::Values(ControlCase{"PathBox", Centre(kPathEdit)},
                                         ControlCase{"CheckBox", CheckMark(kQuickLaunchBox)},
                                         ControlCase{"ChangePathButton", Centre(kBrowseButton)}),
                         [](const testing::TestParamInfo<ControlCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(WizardChrome, CornersAreCutAndNoTabStripShows) {
    MakeWizardSetup(ProductFiles());
    const Backdrop backdrop;
    const std::uint32_t magenta = 0xFF00FF;
    bool checked = false;
    const RunResult run = RunWizard([&](HWND window) {
        ASSERT_TRUE(WaitForPage(window, Page::Welcome));
        const RECT rect = WindowRect(window);
        ASSERT_EQ(rect.right - rect.left, 591);
        ASSERT_EQ(rect.bottom - rect.top, 391);

        // The region leaves out the corner pixels and keeps the edges.
        HRGN region = CreateRectRgn(0, 0, 0, 0);
        ASSERT_NE(GetWindowRgn(window, region), ERROR);
        for (POINT corner : {POINT{0, 0}, POINT{590, 0}, POINT{0, 390}, POINT{590, 390}})
            EXPECT_FALSE(PtInRegion(region, corner.x, corner.y)) << corner.x << "," << corner.y;
        for (POINT edge : {POINT{295, 0}, POINT{590, 195}, POINT{295, 390}, POINT{0, 195}, POINT{3, 3}})
            EXPECT_TRUE(PtInRegion(region, edge.x, edge.y)) << edge.x << "," << edge.y;
        DeleteObject(region);

        // On screen the corners show what lies below (the backdrop), the
        // points just inside them the page.
        const Pixels shot = CaptureScreen(rect);
        for (POINT corner : {POINT{0, 0}, POINT{590, 0}, POINT{0, 390}, POINT{590, 390}})
            EXPECT_EQ(shot.At(corner.x, corner.y), magenta) << corner.x << "," << corner.y;
        for (POINT inside : {POINT{3, 3}, POINT{587, 3}, POINT{3, 387}, POINT{587, 387}, POINT{295, 0}, POINT{0, 195},
                              POINT{590, 195}, POINT{295, 390}})
            EXPECT_NE(shot.At(inside.x, inside.y), magenta) << inside.x << "," << inside.y;

        // Where a tab strip would be, the page pictures show on both pages.
        EXPECT_TRUE(TopRowsShowPicture(window, Page::Welcome));
        Click(window, kCustomButton);
        ASSERT_TRUE(WaitForPage(window, Page::Options));
        EXPECT_TRUE(TopRowsShowPicture(window, Page::Options));
        checked = true;
        FinishWithClose(window);
    });
    EXPECT_TRUE(checked);
    EXPECT_EQ(run.exitCode, 3u);  // closed without installing
}
