#pragma once
// The widget layer seen by screen readers through MSAA.
//
// A windowed control answers WM_GETOBJECT (OBJID_CLIENT) with an accessible
// object for itself whose children are the showing controls inside it that
// have a role (AccessibleRole), windowless or not, in reading order and
// numbered from 1; containers without a role (pages) are looked through.
// The object follows the window: once the window is gone, every call fails.
// Focus moves and value changes are announced with NotifyWinEvent against
// the form's window.
#include <windows.h>

class TControl;
class TWinControl;

// WM_GETOBJECT's answer for `control`'s window.
LRESULT AnswerAccessibleObject(TWinControl* control, WPARAM wParam);
// A screen reader's default action, posted to `root`'s window: presses the
// control (as Enter would) if it is still one of `root`'s and enabled.
void PressForScreenReader(TWinControl* root, LPARAM control);
// Tells screen readers that `event` (EVENT_OBJECT_FOCUS, ..._VALUECHANGE,
// ..._STATECHANGE) happened to `control`, when its form is showing.
void NotifyAccessibleEvent(DWORD event, const TControl* control);
