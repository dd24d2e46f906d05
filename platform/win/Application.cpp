#include "platform/win/Application.h"

#include <utility>

#include <objbase.h>

#include "platform/TextCp936.h"

namespace vx::win {

TApplication& Application() {
    static TApplication application;
    return application;
}

TApplication::~TApplication() {
    mainForm_.reset();
    if (comInitialized_) CoUninitialize();
}

void TApplication::Initialize() {
    if (comInitialized_) return;
    comInitialized_ = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE));
}

bool TApplication::HandleMessage(MSG& message) {
    if (message.message == WM_QUIT) {
        terminated_ = true;
        // A failure status set before the quit request is kept.
        if (exitCode_ == 0) exitCode_ = static_cast<int>(message.wParam);
        return false;
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
    return true;
}

void TApplication::ProcessMessages() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) HandleMessage(message);
}

bool TApplication::DiscardQueuedInput() {
    bool pressed = false;
    MSG message;
    for (const auto& [first, last] : {std::pair<UINT, UINT>{WM_KEYFIRST, WM_KEYLAST}, {WM_MOUSEFIRST, WM_MOUSELAST}}) {
        while (PeekMessageW(&message, nullptr, first, last, PM_REMOVE)) {
            // A quit request comes whatever the range asked for: it stays.
            if (message.message == WM_QUIT) {
                PostQuitMessage(static_cast<int>(message.wParam));
                return pressed;
            }
            pressed = pressed || message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN ||
                      message.message == WM_LBUTTONDOWN || message.message == WM_RBUTTONDOWN ||
                      message.message == WM_MBUTTONDOWN || message.message == WM_XBUTTONDOWN;
        }
    }
    return pressed;
}

int TApplication::Run() {
    if (mainForm_ && ShowMainForm) mainForm_->ShowMainWindow();
    MSG message;
    while (!terminated_) {
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got == -1) break;
        if (got == 0) message.message = WM_QUIT;
        HandleMessage(message);
    }
    return exitCode_;
}

void TApplication::Terminate(int exitCode) {
    exitCode_ = exitCode;
    PostQuitMessage(exitCode);
}

int ShowMessageBox(HWND owner, const std::string& text, const std::string& caption, UINT flags) {
    return ::MessageBoxW(owner, Cp936ToWide(text).c_str(), Cp936ToWide(caption).c_str(), flags);
}

int TApplication::MessageBox(const std::string& text, const std::string& caption, UINT flags) {
    return ShowMessageBox(MainWindow(), text, caption, flags);
}

void TApplication::ShowException(const std::exception& error) {
    MessageBox(error.what(), title_, MB_OK | MB_ICONSTOP);
}

}  // namespace vx::win
