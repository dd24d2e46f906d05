#include "platform/win/BareForm.h"

#include "platform/TextCp936.h"

namespace vx::win {

namespace {
constexpr wchar_t kClassName[] = L"TMain_Frm";
}

BareForm::BareForm(const std::string& caption, int clientWidth, int clientHeight) {
    static const bool registered = [] {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = &BareForm::WindowProc;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        windowClass.lpszClassName = kClassName;
        return RegisterClassW(&windowClass) != 0;
    }();
    (void)registered;
    const DWORD style = WS_POPUP | WS_CLIPCHILDREN | WS_SYSMENU | WS_MINIMIZEBOX;
    RECT bounds{0, 0, clientWidth, clientHeight};
    AdjustWindowRectEx(&bounds, style, FALSE, 0);
    const int width = bounds.right - bounds.left, height = bounds.bottom - bounds.top;
    window_ = CreateWindowExW(WS_EX_APPWINDOW, kClassName, Cp936ToWide(caption).c_str(), style,
                              (GetSystemMetrics(SM_CXSCREEN) - width) / 2, (GetSystemMetrics(SM_CYSCREEN) - height) / 2,
                              width, height, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
}

BareForm::~BareForm() {
    if (window_) DestroyWindow(window_);
}

void BareForm::ShowMainWindow() {
    ShowWindow(window_, SW_SHOWNORMAL);
    UpdateWindow(window_);
}

void BareForm::Close() { SendMessageW(window_, WM_CLOSE, 0, 0); }

LRESULT CALLBACK BareForm::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CLOSE) {
        // Closing the main form ends the application; the window itself goes
        // with the form object.
        ShowWindow(window, SW_HIDE);
        PostQuitMessage(Application().ExitCode());
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace vx::win
