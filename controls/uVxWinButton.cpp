#include "controls/uVxWinButton.h"

#include "platform/ui/FocusMark.h"

TVxWinButton::TVxWinButton(TComponent* owner) : TPictureButton(owner), bitmap_(std::make_unique<TBitmap>()) {}

TVxWinButton::~TVxWinButton() = default;

void TVxWinButton::SetDown(bool down) {
    if (!Enabled() || down == down_) return;
    down_ = down;
    ShowState(down ? stPressed : stNormal);
}

void TVxWinButton::ReleaseSiblings() {
    TWinControl* parent = Parent();
    if (!parent) return;
    for (int i = 0; i < parent->ControlCount(); ++i) {
        auto* sibling = dynamic_cast<TVxWinButton*>(parent->Controls(i));
        if (sibling && sibling != this) sibling->SetDown(false);
    }
}

void TVxWinButton::DrawParentBackground(HDC dc) {
    TWinControl* parent = Parent();
    if (!parent) return;
    const int saved = SaveDC(dc);
    POINT origin{};
    GetViewportOrgEx(dc, &origin);
    SetViewportOrgEx(dc, origin.x - Left(), origin.y - Top(), nullptr);
    IntersectClipRect(dc, 0, 0, parent->ClientWidth(), parent->ClientHeight());
    parent->Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    parent->Perform(WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
    RestoreDC(dc, saved);
}

void TVxWinButton::Paint() {
    if (!Visible()) return;
    bitmap_->SetSize(ClientWidth(), ClientHeight());
    TCanvas& buffer = bitmap_->Canvas();
    if (!buffer.Handle()) return;  // 0 x 0: nothing to show
    // Every style starts from the parent's content, so no stale pixels of an
    // earlier paint show through transparent parts of the picture.
    DrawParentBackground(buffer.Handle());
    PaintFace(buffer, bitmap_->Width(), bitmap_->Height(), false);
    if (ShowsFocusMark()) {
        // Around the picture: the window may reach past its parent's edge.
        const TPNGObject& picture = StatePicture();
        DrawFocusMark(buffer.Handle(), picture.Empty() ? ClientRect() : RECT{0, 0, picture.Width(), picture.Height()},
                      Dpi());
    }
    BitBlt(Canvas().Handle(), 0, 0, bitmap_->Width(), bitmap_->Height(), buffer.Handle(), 0, 0, SRCCOPY);
}

void TVxWinButton::WndProc(TMessage& message) {
    switch (message.Msg) {
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONDBLCLK:
        case WM_MBUTTONDOWN:
        case WM_MBUTTONDBLCLK:
            // The window stays enabled, so a disabled button gets presses:
            // it takes none (no capture, no click, no double click). Releases
            // go on, to end a capture taken while it was enabled.
            if (!Enabled()) {
                message.Result = 0;
                return;
            }
            break;
        case WM_MOUSEMOVE:
            // Not passed on: mouse moves raise OnMouseEnter, never OnMouseMove.
            if (Enabled() && !Latched()) ShowMouseOver();
            message.Result = 0;
            return;
        case WM_ERASEBKGND:
            message.Result = 1;  // the paint covers the whole window
            return;
        case CM_MOUSEENTER:
            if (message.LParam == 0 && Enabled() && !Latched()) ShowMouseOver();
            return;
        case CM_MOUSELEAVE:
            if (message.LParam == 0 && Enabled() && !Latched()) ShowMouseGone();
            return;
        case CM_ENABLEDCHANGED:
            // The window itself stays enabled: the mouse methods test Enabled.
            ShowEnabledState();
            return;
    }
    TCustomControl::WndProc(message);
}

void TVxWinButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    if (!Enabled() || Latched() || button != mbLeft) return;
    state_ = stPressed;
    ReleaseSiblings();
    Repaint();
    down_ = true;
    TCustomControl::MouseDown(button, shift, x, y);
}

void TVxWinButton::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    if (!Enabled()) return;
    EndPress();
    TCustomControl::MouseUp(button, shift, x, y);
}

void TVxWinButton::Click() {
    if (Enabled()) ClickAsButton();
}
