#include "platform/ui/FocusMark.h"

#include "platform/ui/GdiObjects.h"

namespace {
constexpr COLORREF kSkinBlue = RGB(90, 145, 225);
constexpr int kCorner = 6;
}  // namespace

void DrawFocusMark(HDC dc, const RECT& bounds) {
    GdiObject<HPEN> pen(CreatePen(PS_SOLID, 1, kSkinBlue));
    SelectedObject selectedPen(dc, pen.Get());
    SelectedObject selectedBrush(dc, GetStockObject(NULL_BRUSH));
    for (int inset = 0; inset < 2; ++inset)
        RoundRect(dc, bounds.left + inset, bounds.top + inset, bounds.right - inset, bounds.bottom - inset, kCorner,
                  kCorner);
}
