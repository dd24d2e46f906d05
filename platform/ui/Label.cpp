#include "platform/ui/Label.h"

#include <oleacc.h>

TLabel::TLabel(TComponent* owner) : TGraphicControl(owner) { SetBounds(Left(), Top(), 65, 17); }

long TLabel::AccessibleRole() const { return ROLE_SYSTEM_STATICTEXT; }

void TLabel::SetTransparent(bool transparent) {
    transparent_ = transparent;
    Repaint();
}

void TLabel::SetColor(TColor color) {
    color_ = color;
    Repaint();
}

void TLabel::Paint() {
    if (!Visible()) return;
    TCanvas& canvas = Canvas();
    canvas.Brush().Style = TBrushStyle::bsSolid;
    canvas.Brush().Color = color_;
    if (!transparent_) canvas.FillRect(ClientRect());
    canvas.Font().Assign(Font());
    canvas.Brush().Style = TBrushStyle::bsClear;
    canvas.TextOut(0, 0, Caption());
}
