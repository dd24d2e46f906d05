#include "platform/ui/WinControl.h"

#include <algorithm>
#include <optional>

#include "platform/ui/Accessible.h"
#include "platform/ui/FocusMark.h"
#include "platform/ui/GdiObjects.h"
#include "platform/ui/MouseState.h"

namespace {
constexpr wchar_t kWindowClass[] = L"VxWinControl";
TControl* g_mouseControl = nullptr;

void RegisterWindowClass(WNDPROC procedure) {
    static bool registered = false;
    if (registered) return;
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    windowClass.lpszClassName = kWindowClass;
    RegisterClassExW(&windowClass);
    registered = true;
}

bool IsMouseMessage(UINT msg) { return msg >= WM_MOUSEFIRST && msg <= WM_MBUTTONDBLCLK; }

// The control of one of our windows; null for any other window.
TWinControl* ControlOfWindow(HWND window) {
    wchar_t className[32] = {};
    if (!window || !GetClassNameW(window, className, 32) || lstrcmpW(className, kWindowClass) != 0) return nullptr;
    return reinterpret_cast<TWinControl*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

POINT PointOf(LPARAM lParam) { return {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))}; }
}  // namespace

void SetMouseControl(TControl* control) {
    if (control == g_mouseControl) return;
    TControl* old = g_mouseControl;
    g_mouseControl = control;
    if (old) old->Perform(CM_MOUSELEAVE);
    if (control) control->Perform(CM_MOUSEENTER);
}

TControl* MouseControl() { return g_mouseControl; }

void ForgetMouseControl(TControl* control) {
    if (g_mouseControl == control) g_mouseControl = nullptr;
}

TWinControl::TWinControl(TComponent* owner) : TControl(owner) {}

TWinControl* TWinControl::FromHandle(HWND window) { return ControlOfWindow(window); }

TWinControl::~TWinControl() {
    DestroyHandle();  // the children's windows first
    for (TControl* control : controls_) control->parent_ = nullptr;
    controls_.clear();
}

void TWinControl::InsertControl(TControl* control) {
    controls_.push_back(control);
    if (control->IsWindowed() && handle_) static_cast<TWinControl*>(control)->CreateHandle();
}

void TWinControl::RemoveControl(TControl* control) {
    if (captureControl_ == control) {
        captureControl_ = nullptr;
        if (GetCapture() == handle_) ReleaseCapture();
    }
    std::erase(controls_, control);
    if (control->IsWindowed()) static_cast<TWinControl*>(control)->DestroyHandle();
}

void TWinControl::SetParent(TWinControl* parent) { TControl::SetParent(parent); }

DWORD TWinControl::WindowStyle() const {
    DWORD style = WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
    if (Visible()) style |= WS_VISIBLE;
    if (!Enabled()) style |= WS_DISABLED;
    return style;
}

HWND TWinControl::ParentWindow() const { return Parent() ? Parent()->Handle() : nullptr; }

void TWinControl::CreateHandle() {
    if (handle_) return;
    HWND parentWindow = ParentWindow();
    const DWORD style = WindowStyle();
    if ((style & WS_CHILD) && !parentWindow) return;
    RegisterWindowClass(WindowProcedure);
    RECT frame{Left(), Top(), Left() + Width(), Top() + Height()};
    CreateWindowExW(WindowExStyle(), kWindowClass, L"", style, frame.left, frame.top, frame.right - frame.left,
                    frame.bottom - frame.top, parentWindow, nullptr, GetModuleHandleW(nullptr), this);
    for (TControl* control : controls_)
        if (control->IsWindowed()) static_cast<TWinControl*>(control)->CreateHandle();
}

void TWinControl::DestroyHandle() {
    if (!handle_) return;
    DestroyingHandle();
    for (TControl* control : controls_)
        if (control->IsWindowed()) static_cast<TWinControl*>(control)->DestroyHandle();
    HWND handle = handle_;
    SetWindowLongPtrW(handle, GWLP_USERDATA, 0);
    handle_ = nullptr;
    DestroyWindow(handle);
}

void TWinControl::SetBounds(int left, int top, int width, int height) {
    const bool changed = left != Left() || top != Top() || width != Width() || height != Height();
    TControl::SetBounds(left, top, width, height);
    if (changed && handle_) MoveWindow(handle_, left, top, width, height, TRUE);
}

int TWinControl::ClientWidth() const {
    if (!handle_) return Width();
    RECT client{};
    GetClientRect(handle_, &client);
    return client.right;
}

int TWinControl::ClientHeight() const {
    if (!handle_) return Height();
    RECT client{};
    GetClientRect(handle_, &client);
    return client.bottom;
}

TControl* TWinControl::ControlAtPos(POINT point, bool allowDisabled) const {
    for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
        TControl* control = *it;
        if (control->IsWindowed() || !control->Visible() || (!control->Enabled() && !allowDisabled)) continue;
        const RECT bounds = control->BoundsRect();
        if (PtInRect(&bounds, point)) return control;
    }
    return nullptr;
}

void TWinControl::SetColor(TColor color) {
    if (color == color_) return;
    color_ = color;
    Invalidate();
}

void TWinControl::Invalidate() {
    if (handle_) InvalidateRect(handle_, nullptr, TRUE);
}

void TWinControl::Repaint() {
    Invalidate();
    Update();
}

void TWinControl::Update() {
    if (handle_) UpdateWindow(handle_);
}

void TWinControl::FontChanged() {
    TControl::FontChanged();
    for (TControl* control : controls_) control->ParentFontChanged();
}

void TWinControl::PaintWindow(HDC) {}

void TWinControl::PaintBackground(HDC dc) {
    GdiObject<HBRUSH> brush(CreateSolidBrush(ColorToRGB(color_)));
    const RECT client = ClientRect();
    FillRect(dc, &client, brush.Get());
}

void TWinControl::SetDoubleBuffered(bool doubleBuffered) {
    if (doubleBuffered == doubleBuffered_) return;
    doubleBuffered_ = doubleBuffered;
    Invalidate();
}

void TWinControl::PaintBuffered(HDC dc, const RECT& area) {
    const int width = area.right - area.left, height = area.bottom - area.top;
    if (width <= 0 || height <= 0) return;
    // The bitmap covers only the area to paint; its origin is moved so that
    // everything draws in client coordinates.
    std::optional<DibSection> surface;
    try {
        surface.emplace(width, height);
    } catch (const SurfaceError&) {
        // No memory for the buffer: paint straight onto the window instead.
        PaintBackground(dc);
        PaintHandler(dc);
        return;
    }
    DibSection& buffer = *surface;
    SetViewportOrgEx(buffer.Dc(), -area.left, -area.top, nullptr);
    PaintBackground(buffer.Dc());
    PaintHandler(buffer.Dc());
    SetViewportOrgEx(buffer.Dc(), 0, 0, nullptr);
    BitBlt(dc, area.left, area.top, width, height, buffer.Dc(), 0, 0, SRCCOPY);
}

void TWinControl::PaintControls(HDC dc) {
    for (TControl* control : controls_) {
        if (control->IsWindowed() || !control->Visible()) continue;
        const RECT bounds = control->BoundsRect();
        if (!RectVisible(dc, &bounds)) continue;
        const int saved = SaveDC(dc);
        POINT origin{};
        OffsetViewportOrgEx(dc, control->Left(), control->Top(), &origin);
        IntersectClipRect(dc, 0, 0, control->Width(), control->Height());
        static_cast<TGraphicControl*>(control)->PaintOn(dc);
        if (control->ShowsFocusMark()) DrawFocusMark(dc, {0, 0, control->Width(), control->Height()}, control->Dpi());
        RestoreDC(dc, saved);
    }
}

void TWinControl::PaintHandler(HDC dc) {
    PaintWindow(dc);
    PaintControls(dc);
}

void TWinControl::DefaultHandler(TMessage& message) {
    message.Result = handle_ ? DefWindowProcW(handle_, message.Msg, message.WParam, message.LParam) : 0;
}

bool TWinControl::RouteToChild(TMessage& message) {
    const POINT point = PointOf(message.LParam);
    TControl* target = captureControl_;
    if (!target) target = ControlAtPos(point, false);
    if (!target) return false;
    target->Perform(message.Msg, message.WParam, MAKELPARAM(point.x - target->Left(), point.y - target->Top()));
    return true;
}

void TWinControl::TrackMouse(POINT point) {
    // Which control is under the mouse: a graphic child, a child window (when
    // this window holds the capture), this control, or none (outside).
    TControl* target = nullptr;
    const RECT client = ClientRect();
    if (PtInRect(&client, point)) {
        target = ControlAtPos(point, true);
        if (!target) {
            HWND child = ChildWindowFromPointEx(handle_, point, CWP_SKIPINVISIBLE | CWP_SKIPTRANSPARENT);
            TWinControl* owner = child != handle_ ? ControlOfWindow(child) : nullptr;
            target = owner ? static_cast<TControl*>(owner) : this;
        }
    }
    SetMouseControl(target);
    if (!trackingLeave_) {
        TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, handle_, 0};
        trackingLeave_ = TrackMouseEvent(&track) != FALSE;
    }
}

void TWinControl::WndProc(TMessage& message) {
    if (IsMouseMessage(message.Msg) && RouteToChild(message)) return;
    switch (message.Msg) {
        case WM_PAINT: {
            if (message.WParam) {
                PaintHandler(reinterpret_cast<HDC>(message.WParam));
            } else {
                PAINTSTRUCT paint;
                HDC dc = BeginPaint(handle_, &paint);
                if (PaintsBuffered())
                    PaintBuffered(dc, paint.rcPaint);
                else
                    PaintHandler(dc);
                EndPaint(handle_, &paint);
            }
            message.Result = 0;
            return;
        }
        case WM_ERASEBKGND:
            // Double buffered: the background is part of the one copy.
            if (!PaintsBuffered()) PaintBackground(reinterpret_cast<HDC>(message.WParam));
            message.Result = 1;
            return;
        case WM_CAPTURECHANGED:
            captureControl_ = nullptr;
            break;
        case CM_DEFAULTACTION:
            PressForScreenReader(this, message.LParam);
            return;
        case WM_GETOBJECT:
            if (static_cast<LONG>(message.LParam) == OBJID_CLIENT) {
                message.Result = AnswerAccessibleObject(this, message.WParam);
                return;
            }
            break;
        case CM_ENABLEDCHANGED:
            if (handle_) EnableWindow(handle_, Enabled());
            break;
        case CM_VISIBLECHANGED:
            if (handle_) ShowWindow(handle_, Visible() ? SW_SHOWNA : SW_HIDE);
            return;
        case CM_MOUSEENTER:
        case CM_MOUSELEAVE:
            // A child's notification goes on up; the window's own as for any control.
            if (message.LParam) {
                if (Parent()) Parent()->Perform(message.Msg, 0, message.LParam);
                return;
            }
            break;
    }
    TControl::WndProc(message);
}

LRESULT TWinControl::HandleWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_MOUSEMOVE) TrackMouse(PointOf(lParam));
    if (msg == WM_MOUSELEAVE) {
        trackingLeave_ = false;
        POINT cursor{};
        GetCursorPos(&cursor);
        TControl* current = MouseControl();
        const bool mine = current == this || (current && current->Parent() == this && !current->IsWindowed());
        if (mine && WindowFromPoint(cursor) != handle_) SetMouseControl(nullptr);
    }
    return Perform(msg, wParam, lParam);
}

LRESULT CALLBACK TWinControl::WindowProcedure(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) {
        auto* created = static_cast<TWinControl*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(created));
        created->handle_ = hwnd;
    }
    auto* control = reinterpret_cast<TWinControl*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!control) return DefWindowProcW(hwnd, msg, wParam, lParam);
    const LRESULT result = control->HandleWindowMessage(msg, wParam, lParam);
    if (msg == WM_NCDESTROY) {  // the window went away under the control
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        control->handle_ = nullptr;
    }
    return result;
}

void TCustomControl::PaintWindow(HDC dc) {
    canvas_.SetHandle(dc);
    Paint();
    canvas_.SetHandle(nullptr);
}
