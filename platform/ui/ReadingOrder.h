#pragma once
// Reading order of controls: rows from the top, each row from the left. A
// control joins the row of the one above it when its top lies within that
// one's upper half. Used for the tab order and for screen readers.
#include <windows.h>

#include <vector>

class TControl;

// A control's top-left corner in its form's client area.
POINT FormPosition(const TControl* control);
void SortReadingOrder(std::vector<TControl*>& controls);
