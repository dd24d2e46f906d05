#pragma once
// A plain top-level window that serves as the main form until the skinned
// wizard window takes its place: caption, client size, centred, closes the
// application when it closes.
#include <windows.h>

#include <string>

#include "platform/win/Application.h"

namespace vx::win {

class BareForm : public IMainForm {
public:
    BareForm(const std::string& caption, int clientWidth, int clientHeight);
    ~BareForm() override;
    BareForm(const BareForm&) = delete;
    BareForm& operator=(const BareForm&) = delete;

    HWND WindowHandle() const override { return window_; }
    void ShowMainWindow() override;
    // Asks the application to end once control is back in its message loop.
    void Close();

private:
    static LRESULT CALLBACK WindowProc(HWND, UINT, WPARAM, LPARAM);
    HWND window_ = nullptr;
};

}  // namespace vx::win
