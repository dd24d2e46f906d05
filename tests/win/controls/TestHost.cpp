#include "TestHost.h"

#include "InputTimes.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "platform/ui/GdiObjects.h"

namespace {
constexpr int kFormLeft = 100;
constexpr int kFormTop = 100;
}  // namespace

namespace {
// One form for every test of the run: without a window manager, taking a
// mapped window down waits for the X server's confirmation, which costs two
// seconds per window. It lives until the process ends.
TForm& SharedForm() {
    static TForm* form = new TForm(nullptr, TFormBorderStyle::bsNone);
    return *form;
}

InputTimes g_times;  // of the whole run: double clicks pair across tests
unsigned g_cursorMoves = 0;  // how often the test has put the cursor somewhere

// The key Pump sends behind the test's input, tagged so that no other key
// event can pass for it. No control of the tests sees it.
constexpr WORD kMarkerKey = VK_F24;
constexpr ULONG_PTR kMarkerTag = 0x7E57AB1E;

// Under Wine the move also reaches the X server, whose pointer motion comes
// back as input of its own: asking X where the pointer is waits until it has
// taken the move, and the wait for input below turns what X reported into
// input queued before the marker that Pump sends next.
void PlaceCursor(int x, int y) {
    ++g_cursorMoves;
    SetCursorPos(x, y);
    POINT where{};
    GetCursorPos(&where);
    MsgWaitForMultipleObjectsEx(0, nullptr, 0, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
}

void SendMarker() {
    INPUT keys[2]{};
    for (int i = 0; i < 2; ++i) {
        keys[i].type = INPUT_KEYBOARD;
        keys[i].ki.wVk = kMarkerKey;
        keys[i].ki.dwFlags = i == 0 ? 0 : KEYEVENTF_KEYUP;
        keys[i].ki.dwExtraInfo = kMarkerTag;
    }
    SendInput(2, keys, sizeof(INPUT));
}

// With no window focused the active window takes keys as system keys.
bool IsMarker(const MSG& msg) {
    const bool key = msg.message == WM_KEYDOWN || msg.message == WM_KEYUP || msg.message == WM_SYSKEYDOWN ||
                     msg.message == WM_SYSKEYUP;
    return key && msg.wParam == kMarkerKey &&
           static_cast<ULONG_PTR>(GetMessageExtraInfo()) == kMarkerTag;
}

// Handles every message waiting for this thread now.
void HandleWaiting() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}
}  // namespace

unsigned CursorMoves() { return g_cursorMoves; }

TestHost::TestHost(int width, int height, TColor colour) : form_(SharedForm()) {
    if (form_.ControlCount() != 0) throw std::logic_error("a control of an earlier test is still on the form");
    form_.SetBounds(kFormLeft, kFormTop, width, height);
    form_.SetColor(colour);
    form_.Show();
    SetForegroundWindow(form_.Handle());
    PlaceCursor(kFormLeft + width + 50, kFormTop + height + 50);  // nothing to leave yet
    Pump();
}

TestHost::~TestHost() = default;

void TestHost::MoveTo(int x, int y) {
    PlaceCursor(kFormLeft + x, kFormTop + y);
    Pump();
}

void TestHost::MoveOff() {
    PlaceCursor(kFormLeft + form_.Width() + 50, kFormTop + form_.Height() + 50);
    // The window system notices a cursor that left for the desktop on a
    // timer of its own; once it has told the window, no window of this
    // thread tracks the leave any more.
    const ULONGLONG deadline = GetTickCount64() + 30000;
    for (;;) {
        Pump();
        TRACKMOUSEEVENT query{sizeof query, TME_QUERY, nullptr, 0};
        TrackMouseEvent(&query);
        if (!(query.dwFlags & TME_LEAVE) || !query.hwndTrack) break;
        if (GetTickCount64() > deadline) throw std::runtime_error("the window was not told that the mouse left");
    }
}

void TestHost::Send(DWORD flags, DWORD time) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.time = time;
    input.mi.dwFlags = flags;
    SendInput(1, &input, sizeof(input));
}

void TestHost::Press(TMouseButton button) {
    Send(button == mbLeft ? MOUSEEVENTF_LEFTDOWN : button == mbRight ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_MIDDLEDOWN,
         g_times.SeparatePress());
    Pump();
}

void TestHost::Release(TMouseButton button) {
    Send(button == mbLeft ? MOUSEEVENTF_LEFTUP : button == mbRight ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_MIDDLEUP,
         g_times.Now());
    Pump();
}

void TestHost::DoubleClick() {
    Send(MOUSEEVENTF_LEFTDOWN, g_times.SeparatePress());
    Send(MOUSEEVENTF_LEFTUP, g_times.Now());
    Send(MOUSEEVENTF_LEFTDOWN, g_times.PairedPress());
    Send(MOUSEEVENTF_LEFTUP, g_times.Now());
    Pump();
}

void TestHost::Pump() {
    // Input reaches this thread's queue in the order it was given: a marker
    // key sent behind the test's input comes out after all of it. Keys go to
    // the active window's thread, so the form must be the active window.
    if (GetForegroundWindow() != form_.Handle()) SetForegroundWindow(form_.Handle());
    SendMarker();
    const ULONGLONG deadline = GetTickCount64() + 30000;
    for (int markerEvents = 0; markerEvents < 2;) {
        MSG msg;
        while (markerEvents < 2 && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (IsMarker(msg)) {
                ++markerEvents;
                continue;
            }
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        if (markerEvents == 2) break;
        if (GetTickCount64() > deadline) {
            char text[200];
            snprintf(text, sizeof text, "the test's input did not reach the form (foreground %p, form %p, focus %p)",
                     static_cast<void*>(GetForegroundWindow()), static_cast<void*>(form_.Handle()),
                     static_cast<void*>(GetFocus()));
            throw std::runtime_error(text);
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT);
    }
    // Then what handling the input posted (enter and leave notices, paints).
    HandleWaiting();
}

TestHost::Snapshot TestHost::Capture(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    Snapshot shot;
    shot.width = client.right;
    shot.height = client.bottom;
    DibSection copy(shot.width, shot.height);
    HDC dc = GetDC(window);
    BitBlt(copy.Dc(), 0, 0, shot.width, shot.height, dc, 0, 0, SRCCOPY);
    ReleaseDC(window, dc);
    GdiFlush();
    shot.pixels.assign(copy.Bits(), copy.Bits() + static_cast<size_t>(shot.width) * shot.height);
    for (std::uint32_t& pixel : shot.pixels) pixel &= 0x00FFFFFF;
    return shot;
}

std::uint32_t TestHost::Pixel(HWND window, int x, int y) {
    DibSection copy(1, 1);
    HDC dc = GetDC(window);
    BitBlt(copy.Dc(), 0, 0, 1, 1, dc, x, y, SRCCOPY);
    ReleaseDC(window, dc);
    GdiFlush();
    return copy.Bits()[0] & 0x00FFFFFF;
}

std::uint32_t Rgb(TColor colour) {
    const COLORREF ref = ColorToRGB(colour);
    return GetRValue(ref) << 16 | GetGValue(ref) << 8 | GetBValue(ref);
}

bool Near(std::uint32_t a, std::uint32_t b, int tolerance) {
    for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > tolerance)
            return false;
    return true;
}

void RunSteps(TestHost& host, TControl& control, const std::vector<Step>& steps, const Spots& spots,
              const std::function<void(bool)>& writeDown) {
    for (Step step : steps) {
        switch (step) {
            case Step::Over: host.MoveTo(spots.over.x, spots.over.y); break;
            case Step::Over2: host.MoveTo(spots.over2.x, spots.over2.y); break;
            case Step::Aside: host.MoveTo(spots.aside.x, spots.aside.y); break;
            case Step::Off: host.MoveOff(); break;
            case Step::PressL: host.Press(mbLeft); break;
            case Step::ReleaseL: host.Release(mbLeft); break;
            case Step::PressR: host.Press(mbRight); break;
            case Step::ReleaseR: host.Release(mbRight); break;
            case Step::PressM: host.Press(mbMiddle); break;
            case Step::ReleaseM: host.Release(mbMiddle); break;
            case Step::Dbl: host.DoubleClick(); break;
            case Step::Disable: control.SetEnabled(false); host.Pump(); break;
            case Step::Enable: control.SetEnabled(true); host.Pump(); break;
            case Step::SetDown: writeDown(true); host.Pump(); break;
            case Step::ClearDown: writeDown(false); host.Pump(); break;
        }
    }
}
