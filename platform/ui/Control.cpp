#include "platform/ui/Control.h"

#include <algorithm>

#include "platform/ui/Dpi.h"
#include "platform/ui/Form.h"
#include "platform/ui/MouseState.h"
#include "platform/ui/WinControl.h"

TComponent::TComponent(TComponent* owner) : owner_(owner) {
    if (owner_) owner_->owned_.push_back(this);
}

TComponent::~TComponent() {
    while (!owned_.empty()) {
        TComponent* last = owned_.back();
        owned_.pop_back();
        last->owner_ = nullptr;
        delete last;
    }
    if (owner_) std::erase(owner_->owned_, this);
}

TControl::TControl(TComponent* owner) : TComponent(owner) {
    WindowProc = [this](TMessage& message) { WndProc(message); };
    font_.OnChange = [this] {
        if (!updatingFont_) parentFont_ = false;
        FontChanged();
    };
}

TControl::~TControl() {
    ForgetMouseControl(this);
    TForm::ForgetFocus(this);
    if (parent_) {
        Invalidate();  // what it drew on the parent goes with it
        parent_->RemoveControl(this);
    }
}

void TControl::SetParent(TWinControl* parent) {
    if (parent == parent_) return;
    if (parent_) {
        parent_->RemoveControl(this);
        parent_->Invalidate();
    }
    parent_ = parent;
    if (parent_) {
        parent_->InsertControl(this);
        ParentFontChanged();
        Invalidate();
    }
}

void TControl::SetBounds(int left, int top, int width, int height) {
    if (left == left_ && top == top_ && width == width_ && height == height_) return;
    Invalidate();
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    Invalidate();
}

void TControl::SetVisible(bool visible) {
    if (visible == visible_) return;
    if (visible_) Invalidate();
    visible_ = visible;
    Perform(CM_VISIBLECHANGED, visible);
    Invalidate();
}

void TControl::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    Perform(CM_ENABLEDCHANGED);
}

void TControl::SetParentFont(bool parentFont) {
    parentFont_ = parentFont;
    if (parentFont_) ParentFontChanged();
}

void TControl::ParentFontChanged() {
    if (!parentFont_ || !parent_) return;
    updatingFont_ = true;
    font_.Assign(parent_->Font());
    updatingFont_ = false;
}

void TControl::FontChanged() { Perform(CM_FONTCHANGED); }

void TControl::SetCaption(const std::string& caption) {
    if (caption == caption_) return;
    caption_ = caption;
    Invalidate();
}

bool TControl::ShowHint() const {
    if (parentShowHint_ && parent_) return parent_->ShowHint();
    return showHint_;
}

void TControl::SetShowHint(bool showHint) {
    showHint_ = showHint;
    parentShowHint_ = false;
}

int TControl::Dpi() const {
    const TForm* form = ParentForm(this);
    return form ? form->Dpi() : kDesignDpi;
}

int TControl::Scaled(int designPixels) const { return ScaleToDpi(designPixels, Dpi()); }

bool TControl::Focused() const {
    const TForm* form = ParentForm(this);
    return form && form->FocusedControl() == this;
}

bool TControl::ShowsFocusMark() const {
    const TForm* form = ParentForm(this);
    return form && form->FocusMarkShown() && form->FocusedControl() == this;
}

void TControl::Invalidate() {
    if (!parent_ || !parent_->HandleAllocated()) return;
    const RECT bounds = BoundsRect();
    InvalidateRect(parent_->Handle(), &bounds, TRUE);
}

void TControl::Repaint() {
    if (!visible_ || !parent_ || !parent_->HandleAllocated()) return;
    Invalidate();
    parent_->Update();
}

LRESULT TControl::Perform(UINT msg, WPARAM wParam, LPARAM lParam) {
    TMessage message{msg, wParam, lParam, 0};
    if (WindowProc)
        WindowProc(message);
    else
        WndProc(message);
    return message.Result;
}

bool TControl::MouseCapture() const {
    if (IsWindowed()) return GetCapture() == static_cast<const TWinControl*>(this)->Handle();
    return parent_ && parent_->captureControl_ == this;
}

void TControl::SetMouseCapture(bool capture) {
    if (capture == MouseCapture()) return;
    if (IsWindowed()) {
        HWND handle = static_cast<TWinControl*>(this)->Handle();
        if (capture)
            SetCapture(handle);
        else
            ReleaseCapture();
        return;
    }
    if (!parent_ || !parent_->HandleAllocated()) return;
    if (capture) {
        SetCapture(parent_->Handle());
        parent_->captureControl_ = this;
    } else {
        parent_->captureControl_ = nullptr;
        ReleaseCapture();
    }
}

void TControl::WndProc(TMessage& message) {
    switch (message.Msg) {
        case WM_MOUSEMOVE:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP:
        case WM_RBUTTONDBLCLK:
        case WM_MBUTTONDOWN:
        case WM_MBUTTONUP:
        case WM_MBUTTONDBLCLK:
            HandleMouse(message);
            return;
        case CM_MOUSEENTER:
        case CM_MOUSELEAVE:
            // The parent is told which child the mouse entered or left.
            if (parent_) parent_->Perform(message.Msg, 0, reinterpret_cast<LPARAM>(this));
            return;
        case CM_ENABLEDCHANGED:
        case CM_FONTCHANGED:
            Invalidate();
            return;
        case CM_VISIBLECHANGED:
            return;
        default:
            DefaultHandler(message);
    }
}

void TControl::DefaultHandler(TMessage& message) { message.Result = 0; }

void TControl::HandleMouse(TMessage& message) {
    UINT msg = message.Msg;
    if (!doubleClicks_ && (msg == WM_LBUTTONDBLCLK || msg == WM_RBUTTONDBLCLK || msg == WM_MBUTTONDBLCLK))
        msg -= WM_LBUTTONDBLCLK - WM_LBUTTONDOWN;
    const int x = static_cast<short>(LOWORD(message.LParam));
    const int y = static_cast<short>(HIWORD(message.LParam));
    const TShiftState shift = KeysToShiftState(message.WParam);
    switch (msg) {
        case WM_MOUSEMOVE:
            MouseMove(shift, x, y);
            break;
        case WM_LBUTTONDOWN:
            SetMouseCapture(true);
            clicked_ = true;
            MouseDown(mbLeft, shift, x, y);
            break;
        case WM_LBUTTONDBLCLK:
            SetMouseCapture(true);
            DblClick();
            MouseDown(mbLeft, shift | ssDouble, x, y);
            break;
        case WM_LBUTTONUP: {
            SetMouseCapture(false);
            if (clicked_) {
                clicked_ = false;
                const RECT client = ClientRect();
                if (PtInRect(&client, POINT{x, y})) Click();
            }
            MouseUp(mbLeft, shift, x, y);
            break;
        }
        case WM_RBUTTONDOWN:
        case WM_RBUTTONDBLCLK:
            MouseDown(mbRight, msg == WM_RBUTTONDBLCLK ? shift | ssDouble : shift, x, y);
            break;
        case WM_RBUTTONUP:
            MouseUp(mbRight, shift, x, y);
            break;
        case WM_MBUTTONDOWN:
        case WM_MBUTTONDBLCLK:
            MouseDown(mbMiddle, msg == WM_MBUTTONDBLCLK ? shift | ssDouble : shift, x, y);
            break;
        case WM_MBUTTONUP:
            MouseUp(mbMiddle, shift, x, y);
            break;
    }
}

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    if (OnMouseDown) OnMouseDown(this, button, shift, x, y);
}

void TControl::MouseMove(TShiftState shift, int x, int y) {
    if (OnMouseMove) OnMouseMove(this, shift, x, y);
}

void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    if (OnMouseUp) OnMouseUp(this, button, shift, x, y);
}

void TControl::Click() {
    if (OnClick) OnClick(this);
}

void TControl::DblClick() {
    if (OnDblClick) OnDblClick(this);
}

void TGraphicControl::PaintOn(HDC dc) {
    canvas_.SetHandle(dc);
    Paint();
    canvas_.SetHandle(nullptr);
}
