#pragma once
// A top-level window that owns and hosts controls.
//
// A form is created with its window (hidden). Controls created with the form
// as owner are deleted with it; controls whose parent is the form (or one of
// its windowed children) are drawn in it. Close() asks OnClose what to do and
// then hides the form and, unless the close was refused, ends the message
// loop (PostQuitMessage). WM_CLOSE (system menu, Alt+F4) calls Close().
//
// Keyboard: the form keeps one focused control. Tab and Shift+Tab move the
// focus round the showing controls with TabStop in reading order (rows top
// to bottom, each row left to right); Enter and Space press the focused
// control (Enter presses the Default control where the focused one has no
// use for it), Esc presses the Cancel control. A control without a window
// of its own is focused while the form's window has the system's focus. The
// focus mark stays hidden until the keyboard is first used, as the system
// does with its focus rectangles, so the mouse sees the form unchanged.
//
// Scale: the form knows the DPI of the monitor it is on (Dpi). When the
// system moves it to a monitor of another scale (WM_DPICHANGED), the form
// takes the new DPI and calls DpiChanged, which lays the form out again.
#include <string>
#include <vector>

#include "platform/ui/Dpi.h"
#include "platform/ui/WinControl.h"

// The developer note a form sends an attached debugger when it is shown.
inline constexpr const wchar_t* kWindowShownNote = L"window shown";

enum class TFormBorderStyle : std::uint8_t { bsNone, bsSingle };
enum class TCloseAction : std::uint8_t { caNone, caHide };
using TCloseEvent = std::function<void(TObject* sender, TCloseAction& action)>;

class TForm : public TWinControl {
public:
    explicit TForm(TComponent* owner = nullptr, TFormBorderStyle borderStyle = TFormBorderStyle::bsSingle);
    ~TForm() override;

    TFormBorderStyle BorderStyle() const { return borderStyle_; }

    // Size of the client area; the window grows by its frame.
    void SetClientSize(int width, int height);
    // Window title; code page 936.
    void SetCaption(const std::string& caption);
    void CenterOnScreen();

    void Show();
    void Hide();
    void Close();

    // Called by Close(); set the action to caNone to keep the form open.
    TCloseEvent OnClose;

    // The DPI the form is shown at (96: 100 %).
    int Dpi() const { return dpi_; }

    TControl* FocusedControl() const { return focused_; }
    // Focuses `control` (null: none); the system's focus follows when the
    // form is the active window.
    void SetFocusedControl(TControl* control);
    bool FocusMarkShown() const { return focusMarkShown_; }
    // The controls Tab visits, in order.
    std::vector<TControl*> TabOrder() const;
    // The next (previous) control of the tab order, going round, is focused.
    void SelectNext(bool forward);
    // `container` has just shown: its Default control, else its first tab
    // stop, is focused.
    void FocusFirstIn(const TWinControl* container);
    // Tab, Enter, Space and Esc (a WM_KEYDOWN's wParam and lParam); true
    // when the form used the key.
    bool DialogKey(WPARAM key, LPARAM flags);
    // A control that goes away is no longer any form's focus.
    static void ForgetFocus(const TControl* control);

protected:
    void WndProc(TMessage& message) override;
    DWORD WindowStyle() const override;
    HWND ParentWindow() const override { return nullptr; }
    // Dpi() has changed; `suggested` is where the system proposes the window
    // to go at the new scale. The base moves it there.
    virtual void DpiChanged(const RECT& suggested);
    // The window system asks the form to close (WM_CLOSE: the system menu,
    // Alt+F4, or another program). The base closes it.
    virtual void CloseRequested() { Close(); }

private:
    void RegisterLive(bool live);
    void ApplySystemFocus();
    void ShowFocusMark();
    void FocusChanged();

    TFormBorderStyle borderStyle_;
    TControl* focused_ = nullptr;
    bool focusMarkShown_ = false;
    int dpi_ = kDesignDpi;
};

// The form a control lies on (the control itself when it is one), or null.
TForm* ParentForm(const TControl* control);
// Whether a control and all its parents are visible.
bool Showing(const TControl* control);

// Runs the queued messages of this thread, then returns.
void ProcessMessages();
// Runs the message loop until WM_QUIT; returns its exit code.
int RunMessageLoop();
