#pragma once
// A page control without tabs: a stack of pages (TTabSheet) of which only the
// active one is visible.
//
// The pages fill the display area, which the page control asks of itself
// through its WindowProc: Perform(TCM_ADJUSTRECT, FALSE, &rect) with rect =
// its client rectangle. Its own handling of TCM_ADJUSTRECT shrinks the rect
// by left 4, top 6, right 4, bottom 4 for wParam FALSE (window rectangle to
// display area: a frame and the place of a tab strip) and grows it by the
// same for wParam TRUE (display area to window rectangle). A hook installed
// in WindowProc can change the display area; the pages are laid out on
// SetBounds, on Realign and when a page joins.
//
// A page paints double buffered when it or its page control is DoubleBuffered
// (the pages carry the pictures that would flicker).
//
// Tabs are never drawn (TabVisible is stored only) and neither is a frame:
// where no page covers it, the page control shows its parent's colour.
// A page that joins becomes the active page when there is none; otherwise it
// is hidden until selected.
#include <vector>

#include "platform/ui/WinControl.h"

class TPageControl;

class TTabSheet : public TWinControl {
public:
    explicit TTabSheet(TComponent* owner);
    ~TTabSheet() override;  // leaves its page control

    TPageControl* PageControl() const { return pageControl_; }
    // Joins the end of `pageControl`'s pages and becomes its child; null
    // leaves. SetParent with a page control does the same.
    void SetPageControl(TPageControl* pageControl);
    void SetParent(TWinControl* parent) override;

    // Stored only: this page control never draws tabs.
    bool TabVisible() const { return tabVisible_; }
    void SetTabVisible(bool tabVisible) { tabVisible_ = tabVisible; }

    // Position among the pages; -1 outside a page control.
    int PageIndex() const;

protected:
    bool PaintsBuffered() const override;

private:
    friend class TPageControl;
    TPageControl* pageControl_ = nullptr;
    bool tabVisible_ = true;
};

// Converts between a page control's window rectangle (wParam FALSE: to the
// display area) and its display area (wParam TRUE: to the window rectangle);
// lParam points to the RECT.
// The common controls header defines the same message as a macro.
#ifndef TCM_ADJUSTRECT
constexpr UINT TCM_ADJUSTRECT = 0x1328;
#endif

class TPageControl : public TWinControl {
public:
    explicit TPageControl(TComponent* owner);
    ~TPageControl() override;  // its pages are left without a page control

    int PageCount() const { return static_cast<int>(pages_.size()); }
    TTabSheet* Pages(int index) const { return pages_.at(index); }

    // -1 when there is no active page. Selecting shows that page and hides
    // the others; an index out of range selects none.
    int ActivePageIndex() const;
    void SetActivePageIndex(int index);
    TTabSheet* ActivePage() const { return activePage_; }
    void SetActivePage(TTabSheet* page);

    void SetBounds(int left, int top, int width, int height) override;

    // The display area the pages get (asked through WindowProc).
    RECT DisplayRect();

protected:
    void WndProc(TMessage& message) override;
    void AlignControls() override;
    void PaintBackground(HDC dc) override;

private:
    friend class TTabSheet;
    void InsertPage(TTabSheet* page);
    void RemovePage(TTabSheet* page);

    std::vector<TTabSheet*> pages_;
    TTabSheet* activePage_ = nullptr;
};
