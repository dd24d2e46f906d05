#pragma once
// What both windows look like: the design size, fonts, colours and the
// places every page repeats, in design pixels at 100 %.
#include "platform/ui/Font.h"
#include "platform/ui/UiTypes.h"

inline constexpr char kUiFont[] = "微软雅黑";
inline constexpr TColor kTextGrey = 0x555555;
inline constexpr TColor kHeadingGrey = 0x333333;
inline constexpr TColor kProgressGreen = 0x1AA151;

struct Place {
    int left, top, width, height;
};
inline constexpr int kDesignWidth = 591, kDesignHeight = 391;
inline constexpr Place kPagesPlace = {0, 0, 595, 414};
inline constexpr Place kBackgroundPlace = {2, 0, kDesignWidth, kDesignHeight};
inline constexpr Place kMainButtonPlace = {171, 298, 251, 69};
inline constexpr Place kProgressBarPlace = {31, 194, 518, 20};
// The close picture's width, where the artwork does not give it.
inline constexpr int kClosePictureWidth = 37;

inline void SetFont(TFont& font, int pixels, TColor color, const char* name = kUiFont) {
    font.SetName(name);
    font.SetHeight(-pixels);
    font.SetColor(color);
}
