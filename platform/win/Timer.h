#pragma once
// A timer with its own hidden window, so it ticks wherever the message loop
// runs, shown form or not.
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

    HWND window_ = nullptr;
    UINT interval_ = 1000;
    bool enabled_ = true;
};

}  // namespace vx::win
