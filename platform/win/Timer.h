#pragma once
// A timer with its own hidden window, so it ticks wherever the message loop
// runs, shown form or not. It runs from its creation (interval 1000 ms, on);
// setting a value it already has leaves its count running.
#include <windows.h>

#include <functional>

namespace vx::win {

class TTimer {
public:
    TTimer();
    ~TTimer();
    TTimer(const TTimer&) = delete;
    TTimer& operator=(const TTimer&) = delete;

    void SetInterval(UINT milliseconds);
    UINT Interval() const { return interval_; }
    void SetEnabled(bool enabled);
    bool Enabled() const { return enabled_; }

    std::function<void()> OnTimer;

private:
    static LRESULT CALLBACK WindowProc(HWND, UINT, WPARAM, LPARAM);
    void Update();
    // Sets the system timer; a first interval shortened by what was already
    // counted before the window existed.
    void Arm(ULONGLONG alreadyCounted);

    HWND window_ = nullptr;
    UINT interval_ = 1000;
    bool enabled_ = true;
    bool shortened_ = false;
};

}  // namespace vx::win
