// The progress bar: filled part, track, percentage text, clamping, and a
// repaint that does not wait for the queue.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "TestHost.h"
#include "platform/ui/ProgressBar.h"

namespace {
constexpr std::uint32_t kBar = 0x51A11A;  // TColor 0x1AA151 as RGB
constexpr RECT kPlace{10, 10, 210, 30};   // 200 x 20

// The wizard's progress bar on the test form.
struct Bar {
    TRzProgressBar bar{nullptr};
    explicit Bar(TestHost& host) {
        bar.SetParent(&host.Form());
        bar.SetBounds(kPlace.left, kPlace.top, 200, 20);
        bar.Font().SetName("宋体");
        bar.Font().SetHeight(-12);
        bar.Font().SetColor(clWindow);
        host.Pump();
    }
};

// How many pixels of the bar's middle (where the text goes) are text on
// `background`: clearly different from it, and those nearer `text` than it.
struct TextPixels {
    int marked = 0, inTextColour = 0;
};
int Distance(std::uint32_t a, std::uint32_t b) {
    int sum = 0;
    for (int shift = 0; shift < 24; shift += 8)
        sum += std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF));
    return sum;
}
TextPixels CountInMiddle(const TestHost::Snapshot& shot, std::uint32_t background, std::uint32_t text) {
    TextPixels count;
    for (int y = kPlace.top; y < kPlace.bottom; ++y)
        for (int x = kPlace.left + 70; x < kPlace.left + 130; ++x) {
            const std::uint32_t pixel = shot.At(x, y);
            if (Distance(pixel, background) < 24) continue;
            ++count.marked;
            count.inTextColour += Distance(pixel, text) < Distance(pixel, background);
        }
    return count;
}

// The pixels of the bar's middle.
std::vector<std::uint32_t> Middle(const TestHost::Snapshot& shot) {
    std::vector<std::uint32_t> pixels;
    for (int y = kPlace.top; y < kPlace.bottom; ++y)
        for (int x = kPlace.left + 70; x < kPlace.left + 130; ++x) pixels.push_back(shot.At(x, y));
    return pixels;
}

TEST(RzProgressBar, FillsItsPercentOfTheWidth) {
    TestHost host;
    Bar bar(host);
    struct Case {
        int percent;
        std::uint32_t left, right;  // at x 2 and x 197 of the bar, on its top row
        int split;                  // first empty column
    } cases[] = {{0, 0xFFFFFF, 0xFFFFFF, 0}, {50, kBar, 0xFFFFFF, 100}, {100, kBar, kBar, 200},
                 {37, kBar, 0xFFFFFF, 74}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.percent);
        bar.bar.SetPercent(c.percent);
        host.Pump();
        const TestHost::Snapshot shot = TestHost::Capture(host.Form().Handle());
        EXPECT_EQ(shot.At(kPlace.left + 2, kPlace.top), c.left);
        EXPECT_EQ(shot.At(kPlace.right - 3, kPlace.bottom - 1), c.right);
        if (c.split > 0 && c.split < 200) {
            EXPECT_EQ(shot.At(kPlace.left + c.split - 1, kPlace.top), kBar);
            EXPECT_EQ(shot.At(kPlace.left + c.split, kPlace.top), 0xFFFFFFu);
        }
        EXPECT_EQ(shot.At(kPlace.left - 1, kPlace.top), Rgb(kParentColour));
    }
}

TEST(RzProgressBar, WritesThePercentInTheFontColourOverTheBar) {
    TestHost host;
    Bar bar(host);
    const std::uint32_t font = Rgb(clWindow);
    ASSERT_NE(font, kBar);
    bar.bar.SetPercent(100);
    host.Pump();
    TestHost::Snapshot shot = TestHost::Capture(host.Form().Handle());
    TextPixels text = CountInMiddle(shot, kBar, font);
    EXPECT_GT(text.marked, 30);
    EXPECT_GT(text.inTextColour, 15);
    EXPECT_EQ(shot.At(kPlace.left + 2, kPlace.top + 10), kBar);  // left of the text
    // Over the empty track the text is in the bar colour.
    bar.bar.SetPercent(0);
    host.Pump();
    shot = TestHost::Capture(host.Form().Handle());
    text = CountInMiddle(shot, 0xFFFFFF, kBar);
    EXPECT_GT(text.marked, 30);
    EXPECT_GT(text.inTextColour, 15);
    // No text: a plain track.
    bar.bar.ShowPercent = false;
    bar.bar.Repaint();
    host.Pump();
    shot = TestHost::Capture(host.Form().Handle());
    EXPECT_EQ(CountInMiddle(shot, 0xFFFFFF, kBar).marked, 0);
    // The text follows the value.
    bar.bar.ShowPercent = true;
    bar.bar.SetPercent(100);
    host.Pump();
    const std::vector<std::uint32_t> hundred = Middle(TestHost::Capture(host.Form().Handle()));
    bar.bar.SetPercent(99);
    host.Pump();
    EXPECT_NE(Middle(TestHost::Capture(host.Form().Handle())), hundred);
}

TEST(RzProgressBar, ClampsAndPaintsWithoutWaitingForTheQueue) {
    TestHost host;
    Bar bar(host);
    for (auto [given, kept] : {std::pair{150, 100}, {-5, 0}, {101, 100}, {42, 42}, {0, 0}}) {
        bar.bar.SetPercent(given);
        EXPECT_EQ(bar.bar.Percent(), kept) << given;
    }
    host.Pump();
    bar.bar.SetPercent(100);  // no pumping: the install loop may not pump before the next step
    EXPECT_EQ(host.Pixel(kPlace.right - 3, kPlace.top), kBar);
}

TEST(RzProgressBar, BlendsFromBarColorToBarColorStop) {
    TestHost host;
    Bar bar(host);
    bar.bar.BarColor = 0x0000FF;      // red
    bar.bar.BarColorStop = 0xFF0000;  // blue
    bar.bar.ShowPercent = false;
    bar.bar.SetPercent(100);
    host.Pump();
    EXPECT_TRUE(Near(host.Pixel(kPlace.left, kPlace.top), 0xFF0000, 8));
    EXPECT_TRUE(Near(host.Pixel(kPlace.right - 1, kPlace.top), 0x0000FF, 8));
    EXPECT_TRUE(Near(host.Pixel(kPlace.left + 100, kPlace.top), 0x800080, 12));
}
}  // namespace
