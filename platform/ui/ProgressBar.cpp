#include "platform/ui/ProgressBar.h"

#include <algorithm>
#include <string>

#include <oleacc.h>

#include "platform/ui/Accessible.h"
#include "platform/ui/GdiObjects.h"

namespace {
void FillSolid(HDC dc, const RECT& rect, TColor colour) {
    GdiObject<HBRUSH> brush(CreateSolidBrush(ColorToRGB(colour)));
    FillRect(dc, &rect, brush.Get());
}

// Left-to-right gradient over `rect` from `from` to `to`.
void FillGradient(HDC dc, const RECT& rect, TColor from, TColor to) {
    const COLORREF a = ColorToRGB(from), b = ColorToRGB(to);
    TRIVERTEX vertices[2] = {
        {rect.left, rect.top, static_cast<COLOR16>(GetRValue(a) << 8), static_cast<COLOR16>(GetGValue(a) << 8),
         static_cast<COLOR16>(GetBValue(a) << 8), 0},
        {rect.right, rect.bottom, static_cast<COLOR16>(GetRValue(b) << 8), static_cast<COLOR16>(GetGValue(b) << 8),
         static_cast<COLOR16>(GetBValue(b) << 8), 0}};
    GRADIENT_RECT gradient{0, 1};
    GradientFill(dc, vertices, 2, &gradient, 1, GRADIENT_FILL_RECT_H);
}
}  // namespace

TRzProgressBar::TRzProgressBar(TComponent* owner) : TGraphicControl(owner) { SetBounds(Left(), Top(), 100, 24); }

void TRzProgressBar::SetPercent(int percent) {
    percent = std::clamp(percent, 0, 100);
    if (percent == percent_) return;
    percent_ = percent;
    Repaint();
    NotifyAccessibleEvent(EVENT_OBJECT_VALUECHANGE, this);
}

long TRzProgressBar::AccessibleRole() const { return ROLE_SYSTEM_PROGRESSBAR; }

std::string TRzProgressBar::AccessibleValue() const { return std::to_string(percent_) + "%"; }

void TRzProgressBar::Paint() {
    TCanvas& canvas = Canvas();
    HDC dc = canvas.Handle();
    const int width = Width(), height = Height();
    const int split = width * percent_ / 100;
    const RECT filled{0, 0, split, height};
    const RECT empty{split, 0, width, height};
    if (split > 0) {
        if (BarColor == BarColorStop)
            FillSolid(dc, filled, BarColor);
        else
            FillGradient(dc, filled, BarColor, BarColorStop);
    }
    if (split < width) FillSolid(dc, empty, BackColor);
    if (!ShowPercent) return;

    const std::string text = std::to_string(percent_) + "%";
    canvas.Font().Assign(Font());
    canvas.Brush().Style = TBrushStyle::bsClear;
    const int x = (width - canvas.TextWidth(text)) / 2;
    const int y = (height - canvas.TextHeight(text)) / 2;
    // The part of the text over the bar in the font colour, the rest in the
    // bar colour.
    for (const bool overBar : {true, false}) {
        const RECT& part = overBar ? filled : empty;
        if (part.right <= part.left) continue;
        const int saved = SaveDC(dc);
        IntersectClipRect(dc, part.left, part.top, part.right, part.bottom);
        if (!overBar) canvas.Font().SetColor(BarColor);
        canvas.TextOut(x, y, text);
        RestoreDC(dc, saved);
    }
}
