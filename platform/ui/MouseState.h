#pragma once
// The control the mouse is over (for CM_MOUSEENTER / CM_MOUSELEAVE). Internal
// to the widget layer; GUI thread only.
class TControl;

// Makes `control` (or nobody) the control under the mouse, telling the old
// one that the mouse left and the new one that it entered.
void SetMouseControl(TControl* control);
TControl* MouseControl();
// A control that goes away stops being the mouse control.
void ForgetMouseControl(TControl* control);
