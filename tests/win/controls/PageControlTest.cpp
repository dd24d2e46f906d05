// The page control: display area through its own WindowProc, page switching,
// and no tab or frame pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "TestHost.h"
#include "platform/ui/GdiObjects.h"
#include "platform/ui/Label.h"
#include "platform/ui/PageControl.h"

namespace {
RECT Bounds(const TControl& control) { return control.BoundsRect(); }

std::string Text(const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.right - r.left) + "x" +
           std::to_string(r.bottom - r.top);
}

// The wizard's hook: after the page control's own handling, grow the display
// area by 6 on every side.
void InstallGrowHook(TPageControl& pages) {
    auto previous = pages.WindowProc;
    pages.WindowProc = [previous](TMessage& message) {
        previous(message);
        if (message.Msg == TCM_ADJUSTRECT && message.WParam == 0)
            InflateRect(reinterpret_cast<RECT*>(message.LParam), 6, 6);
    };
}

// A page control on the test form with `count` pages of distinct colours.
struct Book {
    TPageControl control{nullptr};
    std::vector<std::unique_ptr<TTabSheet>> pages;

    Book(TWinControl& parent, RECT bounds, int count) {
        control.SetParent(&parent);
        control.SetBounds(bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top);
        static const TColor colours[] = {0x0000FF, 0x00FF00, 0xFF0000};
        for (int i = 0; i < count; ++i) {
            pages.push_back(std::make_unique<TTabSheet>(nullptr));
            pages.back()->SetColor(colours[i % 3]);
            pages.back()->SetPageControl(&control);
        }
    }
    ~Book() {
        pages.clear();  // pages leave first, then the control
    }
};

TEST(PageControl, LaysOutPagesInTheDisplayAreaAndConvertsBack) {
    TestHost host(320, 200);
    Book book(host.Form(), {10, 10, 210, 110}, 2);
    for (const auto& page : book.pages) EXPECT_EQ(Text(Bounds(*page)), "4,6 192x90");
    RECT rect{4, 6, 196, 96};
    book.control.Perform(TCM_ADJUSTRECT, TRUE, reinterpret_cast<LPARAM>(&rect));
    EXPECT_EQ(Text(rect), "0,0 200x100");
    // A new size lays the pages out again.
    book.control.SetBounds(10, 10, 100, 50);
    EXPECT_EQ(Text(Bounds(*book.pages[1])), "4,6 92x40");
    // A page that joins later gets the same place.
    TTabSheet late(nullptr);
    late.SetParent(&book.control);  // the same as SetPageControl
    EXPECT_EQ(late.PageControl(), &book.control);
    EXPECT_EQ(late.PageIndex(), 2);
    EXPECT_EQ(Text(Bounds(late)), "4,6 92x40");
    late.SetPageControl(nullptr);
    EXPECT_EQ(book.control.PageCount(), 2);
    EXPECT_EQ(late.PageIndex(), -1);
}

TEST(PageControl, HookInWindowProcMovesThePagesOnRealign) {
    TestHost host(591, 391);
    Book book(host.Form(), {0, 0, 595, 414}, 4);
    InstallGrowHook(book.control);
    EXPECT_EQ(Text(Bounds(*book.pages[3])), "4,6 587x404");  // nothing asked yet
    book.control.Realign();
    for (const auto& page : book.pages) EXPECT_EQ(Text(Bounds(*page)), "-2,0 599x416");
    RECT window{};
    GetWindowRect(book.pages[0]->Handle(), &window);
    MapWindowPoints(nullptr, host.Form().Handle(), reinterpret_cast<POINT*>(&window), 2);
    EXPECT_EQ(Text(window), "-2,0 599x416");
    // The other direction is left to the page control's own handling.
    RECT rect{0, 0, 100, 50};
    book.control.Perform(TCM_ADJUSTRECT, TRUE, reinterpret_cast<LPARAM>(&rect));
    EXPECT_EQ(Text(rect), "-4,-6 108x60");

    // A picture at page position (2, 0) lands on the window's corner.
    TLabel corner(nullptr);
    corner.SetParent(book.pages[0].get());
    corner.SetBounds(2, 0, 10, 10);
    corner.SetColor(0x00FFFF);
    host.Pump();
    EXPECT_EQ(host.Pixel(0, 0), 0xFFFF00u);
    EXPECT_EQ(host.Pixel(10, 10), 0xFF0000u);  // the label's red page
    EXPECT_EQ(host.Pixel(9, 9), 0xFFFF00u);
}

TEST(PageControl, OnlyTheActivePageIsVisible) {
    TestHost host(320, 200);
    Book book(host.Form(), {0, 0, 320, 200}, 3);
    EXPECT_EQ(book.control.PageCount(), 3);
    EXPECT_EQ(book.control.ActivePageIndex(), 0);  // the first page that joined
    for (int selected : {2, 1, 0, 2}) {
        book.control.SetActivePageIndex(selected);
        EXPECT_EQ(book.control.ActivePageIndex(), selected);
        EXPECT_EQ(book.control.ActivePage(), book.pages[selected].get());
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE("selected " + std::to_string(selected) + ", page " + std::to_string(i));
            EXPECT_EQ(book.pages[i]->PageIndex(), i);
            EXPECT_EQ(book.pages[i]->Visible(), i == selected);
            EXPECT_EQ(IsWindowVisible(book.pages[i]->Handle()) != FALSE, i == selected);
        }
    }
    // A hidden tab (the wizard hides them all) does not hide its page.
    book.pages[2]->SetTabVisible(false);
    book.control.SetActivePageIndex(2);
    EXPECT_TRUE(IsWindowVisible(book.pages[2]->Handle()));
    book.control.SetActivePageIndex(7);
    EXPECT_EQ(book.control.ActivePageIndex(), -1);
    EXPECT_EQ(book.control.ActivePage(), nullptr);
    for (const auto& page : book.pages) EXPECT_FALSE(page->Visible());
}

TEST(PageControl, ShowsNoTabStripOrFrame) {
    TestHost host(320, 200);
    Book book(host.Form(), {0, 0, 320, 200}, 2);
    for (int selected : {0, 1}) {
        book.control.SetActivePageIndex(selected);
        host.Pump();
        const TestHost::Snapshot shot = TestHost::Capture(host.Form().Handle());
        const std::uint32_t page = Rgb(book.pages[selected]->Color());
        // Above the page (the place of the tabs) and at the frame: the parent.
        for (int x = 0; x < 320; x += 7) {
            SCOPED_TRACE(x);
            for (int y = 0; y < 6; ++y) ASSERT_EQ(shot.At(x, y), Rgb(kParentColour));
            ASSERT_EQ(shot.At(x, 197), Rgb(kParentColour));
            ASSERT_EQ(shot.At(x, 100), x < 4 || x >= 316 ? Rgb(kParentColour) : page);
        }
    }
    // With the wizard's hook the page covers all of it.
    InstallGrowHook(book.control);
    book.control.Realign();
    host.Pump();
    const TestHost::Snapshot shot = TestHost::Capture(host.Form().Handle());
    for (POINT p : {POINT{0, 0}, POINT{319, 0}, POINT{0, 199}, POINT{160, 3}, POINT{319, 199}})
        EXPECT_EQ(shot.At(p.x, p.y), Rgb(book.pages[1]->Color())) << p.x << "," << p.y;
}
}  // namespace

namespace {
TEST(PageControl, PagesPaintBufferedWithTheirPageControl) {
    TestHost host(320, 200);
    Book book(host.Form(), {0, 0, 320, 200}, 1);
    TTabSheet& page = *book.pages[0];
    DibSection probe(4, 4);
    const auto erasePaints = [&] {
        std::fill(probe.Bits(), probe.Bits() + 16, 0u);
        page.Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(probe.Dc()));
        GdiFlush();
        return (probe.Bits()[5] & 0xFFFFFF) != 0;
    };
    EXPECT_TRUE(erasePaints());
    host.Pump();
    const TestHost::Snapshot plain = TestHost::Capture(host.Form().Handle());
    book.control.SetDoubleBuffered(true);
    EXPECT_FALSE(erasePaints());  // the page's background goes into the one copy
    page.Repaint();
    host.Pump();
    EXPECT_EQ(TestHost::Capture(host.Form().Handle()).pixels, plain.pixels);
}
}  // namespace
