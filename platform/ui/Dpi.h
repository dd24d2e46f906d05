#pragma once
// Screen scale. Every size of the design is in pixels at 96 DPI (100 %); a
// form lays itself out at the DPI of the monitor it is on.
#include <windows.h>

constexpr int kDesignDpi = 96;

// `designPixels` at `dpi`, rounded half away from zero as the system does.
int ScaleToDpi(int designPixels, int dpi);

// The DPI the window is shown at: its monitor's where the system says so
// (per-monitor awareness), else the screen's.
int WindowDpi(HWND window);
