// The frameless window's chrome (skin/SkinnedForm): rounded region,
// dragging by the pages' pictures, double buffering.
#include "wizard/uMain.h"

void TMain_Frm::FormCreate() { PutOnChrome(*PageControl1); }

void TMain_Frm::Image1MouseMove(TObject*, TShiftState, int, int) { DragByPicture(); }
