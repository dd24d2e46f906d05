#include "platform/ui/PageControl.h"

#include <algorithm>

#include "platform/ui/Form.h"
#include "platform/ui/GdiObjects.h"

namespace {
// Frame and tab-strip place around the display area.
constexpr RECT kDisplayInset{4, 6, 4, 4};
}  // namespace

TTabSheet::TTabSheet(TComponent* owner) : TWinControl(owner) {}

TTabSheet::~TTabSheet() { SetPageControl(nullptr); }

void TTabSheet::SetPageControl(TPageControl* pageControl) {
    if (pageControl == pageControl_) return;
    if (pageControl_) pageControl_->RemovePage(this);
    pageControl_ = nullptr;
    TWinControl::SetParent(pageControl);
    if (pageControl) pageControl->InsertPage(this);
}

void TTabSheet::SetParent(TWinControl* parent) {
    if (auto* pageControl = dynamic_cast<TPageControl*>(parent)) {
        SetPageControl(pageControl);
        return;
    }
    if (pageControl_) {
        pageControl_->RemovePage(this);
        pageControl_ = nullptr;
    }
    TWinControl::SetParent(parent);
}

bool TTabSheet::PaintsBuffered() const {
    return DoubleBuffered() || (pageControl_ && pageControl_->DoubleBuffered());
}

int TTabSheet::PageIndex() const {
    if (!pageControl_) return -1;
    const auto& pages = pageControl_->pages_;
    return static_cast<int>(std::find(pages.begin(), pages.end(), this) - pages.begin());
}

TPageControl::TPageControl(TComponent* owner) : TWinControl(owner) {}

TPageControl::~TPageControl() {
    for (TTabSheet* page : pages_) page->pageControl_ = nullptr;
    pages_.clear();
    activePage_ = nullptr;
}

void TPageControl::InsertPage(TTabSheet* page) {
    page->pageControl_ = this;
    pages_.push_back(page);
    if (!activePage_) {
        activePage_ = page;
        page->SetVisible(true);
    } else {
        page->SetVisible(false);
    }
    AlignControls();
}

void TPageControl::RemovePage(TTabSheet* page) {
    std::erase(pages_, page);
    if (activePage_ == page) activePage_ = nullptr;
}

int TPageControl::ActivePageIndex() const { return activePage_ ? activePage_->PageIndex() : -1; }

void TPageControl::SetActivePageIndex(int index) {
    SetActivePage(index >= 0 && index < PageCount() ? pages_[index] : nullptr);
}

void TPageControl::SetActivePage(TTabSheet* page) {
    if (page && page->pageControl_ != this) return;
    activePage_ = page;
    // Show the new page before hiding the old one: nothing flashes between.
    if (page) page->SetVisible(true);
    for (TTabSheet* other : pages_)
        if (other != page) other->SetVisible(false);
    // As in any wizard, the page's main button takes the focus.
    if (TForm* form = ParentForm(this); form && page) form->FocusFirstIn(page);
}

void TPageControl::SetBounds(int left, int top, int width, int height) {
    TWinControl::SetBounds(left, top, width, height);
    AlignControls();
}

RECT TPageControl::DisplayRect() {
    RECT rect = ClientRect();
    Perform(TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&rect));
    return rect;
}

void TPageControl::AlignControls() {
    const RECT display = DisplayRect();
    for (TTabSheet* page : pages_)
        page->SetBounds(display.left, display.top, display.right - display.left, display.bottom - display.top);
}

void TPageControl::PaintBackground(HDC dc) {
    // No frame and no tabs: the uncovered area looks like the parent.
    GdiObject<HBRUSH> brush(CreateSolidBrush(ColorToRGB(Parent() ? Parent()->Color() : Color())));
    const RECT client = ClientRect();
    FillRect(dc, &client, brush.Get());
}

void TPageControl::WndProc(TMessage& message) {
    if (message.Msg == TCM_ADJUSTRECT) {
        auto* rect = reinterpret_cast<RECT*>(message.LParam);
        if (rect) {
            const int sign = message.WParam ? -1 : 1;
            rect->left += sign * Scaled(kDisplayInset.left);
            rect->top += sign * Scaled(kDisplayInset.top);
            rect->right -= sign * Scaled(kDisplayInset.right);
            rect->bottom -= sign * Scaled(kDisplayInset.bottom);
        }
        message.Result = 0;
        return;
    }
    TWinControl::WndProc(message);
}
