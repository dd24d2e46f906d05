// The frameless window's chrome: hidden tabs with pages reaching the window's
// edges, the rounded region, double buffering and dragging by the pictures.
#include "platform/win/WindowChrome.h"
#include "wizard/uMain.h"

namespace {
constexpr int kPageEnlargement = 6;
constexpr int kCornerEllipse = 6;
constexpr WPARAM kMoveCommand = SC_MOVE | HTCAPTION;  // 0xF012: a move as by the caption
}  // namespace

void TMain_Frm::FormCreate() {
    SetupPages();
    ApplyRoundedRegion();
    SetDoubleBuffered(true);
    PageControl1->SetDoubleBuffered(true);
}

void TMain_Frm::SetupPages() {
    FOldPageControlWndProc = PageControl1->WindowProc;
    PageControl1->WindowProc = [this](TMessage& message) { PageControlWndProc(message); };
    PageControl1->Realign();
    for (int i = 0; i < PageControl1->PageCount(); ++i) PageControl1->Pages(i)->SetTabVisible(false);
    PageControl1->SetActivePageIndex(0);
}

// The hook calls into this form, whose members go before the base class
// destroys the windows (and the page control still gets messages then):
// give the page control its own handling back first.
TMain_Frm::~TMain_Frm() {
    if (FOldPageControlWndProc) PageControl1->WindowProc = std::move(FOldPageControlWndProc);
}

void TMain_Frm::PageControlWndProc(TMessage& message) {
    FOldPageControlWndProc(message);
    // The display area grows over the frame and the place of the tab strip,
    // so each page's picture reaches the window's edges.
    if (message.Msg == TCM_ADJUSTRECT && message.WParam == 0)
        InflateRect(reinterpret_cast<RECT*>(message.LParam), Scaled(kPageEnlargement), Scaled(kPageEnlargement));
}

void TMain_Frm::ApplyRoundedRegion() {
    // + 1: a region made this way leaves out its right and bottom edges.
    const int corner = Scaled(kCornerEllipse);
    vx::win::SetRoundedRegion(Handle(), Width() + 1, Height() + 1, corner, corner);
}

// Moved to a monitor of another scale: the same design at the new size, where
// the system proposes.
void TMain_Frm::DpiChanged(const RECT& suggested) {
    LayOut();
    ApplyRoundedRegion();
    SetBounds(suggested.left, suggested.top, Width(), Height());
}

void TMain_Frm::Image1MouseMove(TObject*, TShiftState, int, int) {
    if (vx::win::IsMaximized(Handle())) return;
    // The window system's move loop would follow a mouse with no button held
    // too: start it only while the left button is down.
    if (!vx::win::LeftButtonHeld()) return;
    vx::win::ReleaseMouseCapture();
    Perform(WM_SYSCOMMAND, kMoveCommand, 0);
}
