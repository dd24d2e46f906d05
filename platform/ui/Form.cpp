#include "platform/ui/Form.h"

#include "platform/TextCp936.h"
#include "platform/ui/Dpi.h"

#ifndef WM_DPICHANGED
#define WM_DPICHANGED 0x02E0
#endif

TForm::TForm(TComponent* owner, TFormBorderStyle borderStyle) : TWinControl(owner), borderStyle_(borderStyle) {
    SetVisible(false);
    TWinControl::SetBounds(0, 0, 320, 240);
    RegisterLive(true);
    CreateHandle();
    dpi_ = WindowDpi(Handle());
}

TForm::~TForm() {
    RegisterLive(false);
    focused_ = nullptr;
    DestroyHandle();
}

DWORD TForm::WindowStyle() const {
    DWORD style = WS_CLIPCHILDREN;
    style |= borderStyle_ == TFormBorderStyle::bsNone ? WS_POPUP : WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    if (Visible()) style |= WS_VISIBLE;
    return style;
}

void TForm::SetClientSize(int width, int height) {
    RECT frame{0, 0, width, height};
    AdjustWindowRectEx(&frame, WindowStyle() & ~WS_VISIBLE, FALSE, WindowExStyle());
    SetBounds(Left(), Top(), frame.right - frame.left, frame.bottom - frame.top);
}

void TForm::SetCaption(const std::string& caption) {
    TWinControl::SetCaption(caption);
    if (HandleAllocated()) SetWindowTextW(Handle(), vx::Cp936ToWide(caption).c_str());
}

void TForm::CenterOnScreen() {
    const int left = (GetSystemMetrics(SM_CXSCREEN) - Width()) / 2;
    const int top = (GetSystemMetrics(SM_CYSCREEN) - Height()) / 2;
    SetBounds(left, top, Width(), Height());
}

void TForm::DpiChanged(const RECT& suggested) {
    SetBounds(suggested.left, suggested.top, suggested.right - suggested.left, suggested.bottom - suggested.top);
}

void TForm::Show() {
    SetVisible(true);
    if (HandleAllocated()) UpdateWindow(Handle());
}

void TForm::Hide() { SetVisible(false); }

void TForm::Close() {
    TCloseAction action = TCloseAction::caHide;
    if (OnClose) OnClose(this, action);
    if (action == TCloseAction::caNone) return;
    Hide();
    PostQuitMessage(0);
}

void TForm::WndProc(TMessage& message) {
    switch (message.Msg) {
        case WM_CLOSE:
            CloseRequested();
            message.Result = 0;
            return;
        case CM_VISIBLECHANGED:
            if (HandleAllocated()) ShowWindow(Handle(), Visible() ? SW_SHOW : SW_HIDE);
            return;
        case WM_KEYDOWN:
            if (DialogKey(message.WParam, message.LParam)) {
                message.Result = 0;
                return;
            }
            break;
        case WM_DPICHANGED:
            dpi_ = LOWORD(message.WParam);
            DpiChanged(*reinterpret_cast<const RECT*>(message.LParam));
            message.Result = 0;
            return;
        case WM_WINDOWPOSCHANGED:
            // Every way a form becomes visible passes here: a debugger (a test)
            // learns of each window shown, however briefly, without watching.
            if ((reinterpret_cast<const WINDOWPOS*>(message.LParam)->flags & SWP_SHOWWINDOW) && IsDebuggerPresent())
                OutputDebugStringW(kWindowShownNote);
            break;
        case WM_SETFOCUS:
            // The focused control's own window takes the keys (an edit).
            TWinControl::WndProc(message);
            ApplySystemFocus();
            return;
    }
    TWinControl::WndProc(message);
}

void ProcessMessages() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(msg.wParam));  // leave it for the loop that owns it
            return;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

int RunMessageLoop() {
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return static_cast<int>(msg.wParam);
}
