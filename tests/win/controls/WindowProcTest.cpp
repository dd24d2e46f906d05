// The replaceable message handler and double buffering of windowed controls.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "TestHost.h"
#include "platform/ui/GdiObjects.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressBar.h"

namespace {
TEST(WindowProc, SeesPerformWindowMessagesAndRoutedMouseInput) {
    TestHost host;
    TCustomControl panel(nullptr);
    panel.SetParent(&host.Form());
    panel.SetBounds(0, 0, 200, 100);
    TLabel child(nullptr);
    child.SetParent(&panel);
    child.SetBounds(50, 20, 40, 40);
    std::vector<UINT> panelSeen, childSeen;
    auto panelPrevious = panel.WindowProc;
    panel.WindowProc = [&, panelPrevious](TMessage& message) {
        panelSeen.push_back(message.Msg);
        if (message.Msg == WM_APP) {
            message.Result = 7;  // answered by the hook alone
            return;
        }
        panelPrevious(message);
    };
    auto childPrevious = child.WindowProc;
    child.WindowProc = [&, childPrevious](TMessage& message) {
        childSeen.push_back(message.Msg);
        childPrevious(message);
    };
    int clicks = 0;
    child.OnClick = [&](TObject*) { ++clicks; };

    EXPECT_EQ(panel.Perform(WM_APP), 7);
    EXPECT_EQ(SendMessageW(panel.Handle(), WM_APP, 0, 0), 7);
    panel.Repaint();
    EXPECT_NE(std::count(panelSeen.begin(), panelSeen.end(), WM_PAINT), 0);
    host.MoveTo(60, 30);
    host.Press();
    host.Release();
    EXPECT_NE(std::count(childSeen.begin(), childSeen.end(), WM_LBUTTONDOWN), 0);
    EXPECT_EQ(clicks, 1);  // the old handler still runs behind the hook
    host.MoveOff();
}

// A panel with a coloured background, a label and a progress bar.
struct Scene {
    TCustomControl panel{nullptr};
    TLabel label{nullptr};
    TRzProgressBar bar{nullptr};
    explicit Scene(TestHost& host) {
        panel.SetParent(&host.Form());
        panel.SetBounds(5, 5, 200, 100);
        panel.SetColor(0x20A0C0);
        label.SetParent(&panel);
        label.SetBounds(10, 10, 80, 20);
        label.SetTransparent(true);
        label.Font().SetColor(0x0000FF);
        label.SetCaption("安装向导");
        bar.SetParent(&panel);
        bar.SetBounds(10, 50, 150, 20);
        bar.SetPercent(40);
    }
};

TEST(DoubleBuffered, PaintsTheSamePixelsInOneCopy) {
    TestHost host;
    Scene scene(host);
    host.Pump();
    const TestHost::Snapshot plain = TestHost::Capture(scene.panel.Handle());
    scene.panel.SetDoubleBuffered(true);
    host.Pump();
    EXPECT_EQ(TestHost::Capture(scene.panel.Handle()).pixels, plain.pixels);

    // Only a part repainted: it lands in its place.
    HDC dc = GetDC(scene.panel.Handle());
    GdiObject<HBRUSH> black(CreateSolidBrush(0));
    const RECT all{0, 0, 200, 100};
    FillRect(dc, &all, black.Get());
    ReleaseDC(scene.panel.Handle(), dc);
    const RECT part{30, 15, 120, 65};
    InvalidateRect(scene.panel.Handle(), &part, TRUE);
    UpdateWindow(scene.panel.Handle());
    const TestHost::Snapshot shot = TestHost::Capture(scene.panel.Handle());
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x) {
            const bool inside = x >= part.left && x < part.right && y >= part.top && y < part.bottom;
            ASSERT_EQ(shot.At(x, y), inside ? plain.At(x, y) : 0u) << x << "," << y;
        }

    // Erasing alone paints nothing.
    DibSection probe(10, 10);
    std::fill(probe.Bits(), probe.Bits() + 100, 0x123456u);
    EXPECT_EQ(scene.panel.Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(probe.Dc())), 1);
    GdiFlush();
    EXPECT_EQ(probe.Bits()[55] & 0xFFFFFF, 0x123456u);
    scene.panel.SetDoubleBuffered(false);
    scene.panel.Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(probe.Dc()));
    GdiFlush();
    EXPECT_EQ(probe.Bits()[55] & 0xFFFFFF, Rgb(0x20A0C0));
}
}  // namespace
