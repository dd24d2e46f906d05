// The frameless window's chrome (platform/ui/FramelessChrome), double
// buffering, and the same design at a new scale.
#include "wizard/uMain.h"

void TMain_Frm::FormCreate() {
    chrome_ = std::make_unique<FramelessChrome>(*this, *PageControl1);
    chrome_->ApplyRoundedRegion();
    SetDoubleBuffered(true);
    PageControl1->SetDoubleBuffered(true);
}

// Moved to a monitor of another scale: the same design at the new size, where
// the system proposes.
void TMain_Frm::DpiChanged(const RECT& suggested) {
    LayOut();
    chrome_->ApplyRoundedRegion();
    SetBounds(suggested.left, suggested.top, Width(), Height());
}

void TMain_Frm::Image1MouseMove(TObject*, TShiftState, int, int) { chrome_->DragByPicture(); }
