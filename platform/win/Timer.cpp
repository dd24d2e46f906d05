#include "platform/win/Timer.h"

#include "platform/win/Application.h"

namespace vx::win {

namespace {
constexpr UINT_PTR kTimerId = 1;
constexpr wchar_t kClassName[] = L"VxTimerWindow";

void RegisterTimerClass(WNDPROC procedure) {
    static const bool registered = [procedure] {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = procedure;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = kClassName;
        return RegisterClassW(&windowClass) != 0;
    }();
    (void)registered;
}
}  // namespace

TTimer::TTimer() {
    // The count starts now: a process's first window can wait for the
    // window system to start (a tenth of a second or more under Wine), and
    // that wait is part of the interval, not added to it.
    const ULONGLONG created = GetTickCount64();
    RegisterTimerClass(&TTimer::WindowProc);
    window_ = CreateWindowExW(0, kClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, GetModuleHandleW(nullptr),
                              nullptr);
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    Arm(GetTickCount64() - created);
}

TTimer::~TTimer() {
    if (window_) DestroyWindow(window_);
}

// Setting a value the timer already has leaves its count running: a timer
// made on at its owner's creation keeps counting from then, whatever the
// owner sets up after it.
void TTimer::SetInterval(UINT milliseconds) {
    if (milliseconds == interval_) return;
    interval_ = milliseconds;
    Update();
}

void TTimer::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    Update();
}

void TTimer::Update() { Arm(0); }

void TTimer::Arm(ULONGLONG alreadyCounted) {
    KillTimer(window_, kTimerId);
    shortened_ = false;
    if (!enabled_ || interval_ == 0) return;
    UINT first = interval_;
    if (alreadyCounted > 0) {
        first = alreadyCounted >= interval_ ? USER_TIMER_MINIMUM : interval_ - static_cast<UINT>(alreadyCounted);
        shortened_ = true;
    }
    SetTimer(window_, kTimerId, first, nullptr);
}

LRESULT CALLBACK TTimer::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER) {
        auto* timer = reinterpret_cast<TTimer*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        if (timer && timer->shortened_) timer->Arm(0);  // later ticks: the whole interval
        if (timer && timer->enabled_ && timer->OnTimer) Guarded([timer] { timer->OnTimer(); });
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace vx::win
