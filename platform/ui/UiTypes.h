#pragma once
// Basic types of the widget layer: the root object, colours, mouse buttons,
// shift states, event signatures and the control notification messages.
#include <windows.h>

#include <cstdint>
#include <functional>

// Root of every widget object; the sender of events.
class TObject {
public:
    virtual ~TObject() = default;
};

// A colour stored blue-green-red in the low three bytes (0x00BBGGRR). A value
// whose high byte is 0xFF names a system colour (its low byte is the index).
using TColor = std::uint32_t;
constexpr TColor clSystemColor = 0xFF000000;
constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clBtnFace = clSystemColor | COLOR_BTNFACE;
constexpr TColor clBtnHighlight = clSystemColor | COLOR_BTNHIGHLIGHT;
constexpr TColor clBtnShadow = clSystemColor | COLOR_BTNSHADOW;
constexpr TColor clWindow = clSystemColor | COLOR_WINDOW;
constexpr TColor clWindowText = clSystemColor | COLOR_WINDOWTEXT;

// The plain COLORREF of a colour, system colours looked up.
COLORREF ColorToRGB(TColor color);

enum TMouseButton : std::uint8_t { mbLeft, mbRight, mbMiddle };

// Shift state bits: keys and mouse buttons held, and the double-click flag.
using TShiftState = std::uint16_t;
constexpr TShiftState ssShift = 1 << 0;
constexpr TShiftState ssAlt = 1 << 1;
constexpr TShiftState ssCtrl = 1 << 2;
constexpr TShiftState ssLeft = 1 << 3;
constexpr TShiftState ssRight = 1 << 4;
constexpr TShiftState ssMiddle = 1 << 5;
constexpr TShiftState ssDouble = 1 << 6;

// Shift state of the MK_* key flags of a mouse message.
TShiftState KeysToShiftState(WPARAM keys);

// Anchors are stored only; the widget layer does not re-layout.
using TAnchors = std::uint8_t;
constexpr TAnchors akLeft = 1, akTop = 2, akRight = 4, akBottom = 8;

using TNotifyEvent = std::function<void(TObject* sender)>;
using TMouseEvent = std::function<void(TObject* sender, TMouseButton button, TShiftState shift, int x, int y)>;
using TMouseMoveEvent = std::function<void(TObject* sender, TShiftState shift, int x, int y)>;

// Control notifications, sent with TControl::Perform (never through a queue).
constexpr UINT CM_BASE = 0xB000;
constexpr UINT CM_ENABLEDCHANGED = CM_BASE + 3;
constexpr UINT CM_FONTCHANGED = CM_BASE + 4;
constexpr UINT CM_DIALOGKEY = CM_BASE + 5;  // wParam, lParam: a WM_KEYDOWN's; result 1 when used
constexpr UINT CM_ENTER = CM_BASE + 10;      // a control's window took the system's focus by itself
constexpr UINT CM_DEFAULTACTION = CM_BASE + 30;  // posted: a screen reader pressed the control in lParam
constexpr UINT CM_VISIBLECHANGED = CM_BASE + 9;
constexpr UINT CM_MOUSEENTER = CM_BASE + 19;  // lParam: 0, or the child that the mouse entered
constexpr UINT CM_MOUSELEAVE = CM_BASE + 20;  // lParam: 0, or the child that the mouse left

// A message handed to a control's WndProc; Result is what Perform returns.
struct TMessage {
    UINT Msg;
    WPARAM WParam;
    LPARAM LParam;
    LRESULT Result;
};
