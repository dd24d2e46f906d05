#pragma once
// Time stamps for the tests' mouse input. The window system pairs two
// presses into a double click by the times their messages carry, not by when
// they are sent: each separate press is stamped at least the double-click
// time after the last one, so it never pairs, however quickly the test goes.
// Stamps never run backwards, so every event after a press is stamped at or
// after it.
#include <windows.h>

#include <algorithm>

class InputTimes {
public:
    // The stamp of a press that starts a click of its own.
    DWORD SeparatePress() {
        DWORD stamp = Now();
        if (lastPress_) stamp = std::max(stamp, lastPress_ + GetDoubleClickTime() + 50);
        return lastPress_ = last_ = stamp;
    }
    // The stamp of a press that completes a double click with the last one.
    DWORD PairedPress() { return lastPress_ = Now(); }
    // The stamp of any other event.
    DWORD Now() { return last_ = std::max<DWORD>(GetTickCount(), last_); }

private:
    DWORD lastPress_ = 0;
    DWORD last_ = 0;
};
