#pragma once
// The keyboard focus mark in the skin's style: a rounded frame in the blue of
// the skin's edit frame, two design pixels wide, just inside `bounds`, drawn
// at `dpi`.
#include <windows.h>

void DrawFocusMark(HDC dc, const RECT& bounds, int dpi);
