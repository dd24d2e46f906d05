#pragma once
// The shown, borderless test form at a fixed place on the screen (one for the
// whole run; a test's controls must leave it before the host ends), driven with
// real input (cursor moves and button events through SendInput), with the
// queue pumped until it is quiet, and pixel read-back from windows.
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/Form.h"
#include "platform/ui/WinControl.h"

constexpr TColor kParentColour = 0x00804020;  // RGB(0x20, 0x40, 0x80)

class TestHost {
public:
    TestHost(int width = 240, int height = 120, TColor colour = kParentColour);
    ~TestHost();

    TForm& Form() { return form_; }

    // Real mouse input at client coordinates of the form.
    void MoveTo(int x, int y);
    void MoveOff();  // to a point outside the form, and wait for the leave
    void Press(TMouseButton button = mbLeft);
    void Release(TMouseButton button = mbLeft);
    void DoubleClick();  // two quick clicks where the cursor is
    // Handles the queue until all input given so far has been handled, then
    // what that handling posted.
    void Pump();

    // A copy of what `window` shows in its client area.
    struct Snapshot {
        int width = 0, height = 0;
        std::vector<std::uint32_t> pixels;  // 0x00RRGGBB
        std::uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    };
    static Snapshot Capture(HWND window);

    // Colour (0x00RRGGBB) of client pixel (x, y) of `window` as shown.
    static std::uint32_t Pixel(HWND window, int x, int y);
    std::uint32_t Pixel(int x, int y) { return Pixel(form_.Handle(), x, y); }

private:
    void Send(DWORD flags, DWORD time);
    TForm& form_;
};

// One step of a scripted mouse session over a control.
enum class Step {
    Over,      // move onto the control's first point
    Over2,     // move to a second point on the control
    Aside,     // move to a point of the form outside the control
    Off,       // move off the form
    PressL, ReleaseL, PressR, ReleaseR, PressM, ReleaseM,
    Dbl,       // double click where the cursor is
    Disable, Enable,
    SetDown, ClearDown,  // write Down True / False (controls that have it)
};

// Places on the form for a session: two points on the control, one beside it.
struct Spots {
    POINT over, over2, aside;
};

// Runs `steps`; SetDown / ClearDown call `writeDown` (may be empty).
void RunSteps(TestHost& host, TControl& control, const std::vector<Step>& steps, const Spots& spots,
              const std::function<void(bool)>& writeDown = {});

// Straight 0x00RRGGBB of a TColor.
std::uint32_t Rgb(TColor colour);
// Whether two colours differ by at most `tolerance` in every channel.
bool Near(std::uint32_t a, std::uint32_t b, int tolerance = 2);

// The events a control raised, in order: "DownL", "DownL2" (double-click
// press), "UpR", "Click", "Dbl", "Move", "Enter", "Exit".
// How often the test has put the cursor somewhere (TestHost's moves).
unsigned CursorMoves();

// Moves that are no moves of the test are not counted: a move to the point
// of the move just before it, and a move or enter at the point of a release
// with no move of the test since (the window system sends one when a release
// ends the mouse capture). Neither is judged by time: under Wine such a move
// may be taken well after the input that caused it.
struct EventLog {
    std::vector<std::string> entries;
    void Add(const std::string& entry) {
        const DWORD place = GetMessagePos();
        const unsigned moves = CursorMoves();
        if (!entries.empty() && place == lastPlace_) {
            const std::string& last = entries.back();
            if ((entry == "Move" || entry == "Enter") && last.rfind("Up", 0) == 0 && moves == lastMoves_) return;
            if (entry == "Move" && last == "Move") return;
        }
        lastPlace_ = place;
        lastMoves_ = moves;
        entries.push_back(entry);
    }
    std::string Text() const {
        std::string text;
        for (const std::string& entry : entries) text += (text.empty() ? "" : " ") + entry;
        return text;
    }

private:
    DWORD lastPlace_ = 0;
    unsigned lastMoves_ = 0;
};

inline const char* ButtonName(TMouseButton button) {
    return button == mbLeft ? "L" : button == mbRight ? "R" : "M";
}

// Records every event of a control into `log`.
template <typename Control>
void Wire(Control& control, EventLog& log) {
    control.OnClick = [&log](TObject*) { log.Add("Click"); };
    control.OnDblClick = [&log](TObject*) { log.Add("Dbl"); };
    control.OnMouseDown = [&log](TObject*, TMouseButton button, TShiftState shift, int, int) {
        log.Add(std::string("Down") + ButtonName(button) + ((shift & ssDouble) ? "2" : ""));
    };
    control.OnMouseUp = [&log](TObject*, TMouseButton button, TShiftState, int, int) {
        log.Add(std::string("Up") + ButtonName(button));
    };
    control.OnMouseMove = [&log](TObject*, TShiftState, int, int) { log.Add("Move"); };
    control.OnMouseEnter = [&log](TObject*) { log.Add("Enter"); };
    control.OnMouseExit = [&log](TObject*) { log.Add("Exit"); };
}

// A parent that notes which child it was told the mouse entered.
class RecordingPanel : public TCustomControl {
public:
    using TCustomControl::TCustomControl;
    std::vector<LPARAM> entered;

protected:
    void WndProc(TMessage& message) override {
        if (message.Msg == CM_MOUSEENTER && message.LParam) entered.push_back(message.LParam);
        TCustomControl::WndProc(message);
    }
};
