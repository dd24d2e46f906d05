#include "skin/FramelessChrome.h"

#include "platform/win/WindowChrome.h"

namespace {
constexpr int kPageEnlargement = 6;
constexpr int kCornerEllipse = 6;
constexpr WPARAM kMoveCommand = SC_MOVE | HTCAPTION;  // 0xF012: a move as by the caption
}  // namespace

FramelessChrome::FramelessChrome(TForm& form, TPageControl& pages)
    : form_(form), pages_(pages), oldPageProc_(pages.WindowProc) {
    pages_.WindowProc = [this](TMessage& message) { PageControlWndProc(message); };
    pages_.Realign();
    for (int i = 0; i < pages_.PageCount(); ++i) pages_.Pages(i)->SetTabVisible(false);
    pages_.SetActivePageIndex(0);
}

FramelessChrome::~FramelessChrome() { pages_.WindowProc = std::move(oldPageProc_); }

void FramelessChrome::PageControlWndProc(TMessage& message) {
    oldPageProc_(message);
    // The display area grows over the frame and the place of the tab strip,
    // so each page's picture reaches the window's edges.
    if (message.Msg == TCM_ADJUSTRECT && message.WParam == 0)
        InflateRect(reinterpret_cast<RECT*>(message.LParam), form_.Scaled(kPageEnlargement),
                    form_.Scaled(kPageEnlargement));
}

void FramelessChrome::ApplyRoundedRegion() {
    // + 1: a region made this way leaves out its right and bottom edges.
    const int corner = form_.Scaled(kCornerEllipse);
    vx::win::SetRoundedRegion(form_.Handle(), form_.Width() + 1, form_.Height() + 1, corner, corner);
}

void FramelessChrome::DragByPicture() {
    if (vx::win::IsMaximized(form_.Handle()) || !vx::win::LeftButtonHeld()) return;
    vx::win::ReleaseMouseCapture();
    form_.Perform(WM_SYSCOMMAND, kMoveCommand, 0);
}
