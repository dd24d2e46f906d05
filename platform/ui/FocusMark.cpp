#include "platform/ui/FocusMark.h"

#include "platform/ui/Dpi.h"
#include "platform/ui/GdiObjects.h"

namespace {
constexpr COLORREF kSkinBlue = RGB(90, 145, 225);
constexpr int kCorner = 6;
constexpr int kLines = 2;
}  // namespace

void DrawFocusMark(HDC dc, const RECT& bounds, int dpi) {
    GdiObject<HPEN> pen(CreatePen(PS_SOLID, 1, kSkinBlue));
    SelectedObject selectedPen(dc, pen.Get());
    SelectedObject selectedBrush(dc, GetStockObject(NULL_BRUSH));
    const int corner = ScaleToDpi(kCorner, dpi);
    for (int inset = 0; inset < ScaleToDpi(kLines, dpi); ++inset)
        RoundRect(dc, bounds.left + inset, bounds.top + inset, bounds.right - inset, bounds.bottom - inset, corner,
                  corner);
}
