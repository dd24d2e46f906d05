#pragma once
// A top-level window that owns and hosts controls.
//
// A form is created with its window (hidden). Controls created with the form
// as owner are deleted with it; controls whose parent is the form (or one of
// its windowed children) are drawn in it. Close() asks OnClose what to do and
// then hides the form and, unless the close was refused, ends the message
// loop (PostQuitMessage). WM_CLOSE (system menu, Alt+F4) calls Close().
#include <string>

#include "platform/ui/WinControl.h"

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

protected:
    void WndProc(TMessage& message) override;
    DWORD WindowStyle() const override;
    HWND ParentWindow() const override { return nullptr; }

private:
    TFormBorderStyle borderStyle_;
};

// Runs the queued messages of this thread, then returns.
void ProcessMessages();
// Runs the message loop until WM_QUIT; returns its exit code.
int RunMessageLoop();
