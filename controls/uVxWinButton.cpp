#include "controls/uVxWinButton.h"

#include <oleacc.h>

#include "platform/ui/FocusMark.h"

TVxWinButton::TVxWinButton(TComponent* owner)
    : TCustomControl(owner),
      imageNormal_(std::make_unique<TPNGObject>()),
      imageDown_(std::make_unique<TPNGObject>()),
      imageDisabled_(std::make_unique<TPNGObject>()),
      imageOver_(std::make_unique<TPNGObject>()) {
    SetBounds(Left(), Top(), 75, 25);
    SetTabStop(true);
    bitmap_ = std::make_unique<TBitmap>();
}

TVxWinButton::~TVxWinButton() {
    imageNormal_.reset();
    imageDown_.reset();
    imageDisabled_.reset();
    imageOver_.reset();
    bitmap_.reset();
}

void TVxWinButton::SetButtonLayout(TVxButtonLayout layout) {
    buttonLayout_ = layout;
    Repaint();
}

void TVxWinButton::SetButtonStyle(TVxButtonStyle style) {
    buttonStyle_ = style;
    Repaint();
}

void TVxWinButton::SetDown(bool down) {
    if (!Enabled() || down == down_) return;
    down_ = down;
    state_ = down ? stPressed : stNormal;
    Repaint();
}

void TVxWinButton::SetImageNormal(const TPNGObject& picture) {
    imageNormal_->Assign(picture);
    Repaint();
}

void TVxWinButton::SetImageDown(const TPNGObject& picture) {
    imageDown_->Assign(picture);
    Repaint();
}

void TVxWinButton::SetImageDisabled(const TPNGObject& picture) {
    imageDisabled_->Assign(picture);
    Repaint();
}

void TVxWinButton::SetImageOver(const TPNGObject& picture) {
    imageOver_->Assign(picture);
    Repaint();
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

const TPNGObject& TVxWinButton::StatePicture() const {
    switch (state_) {
        case stPressed:
            return *imageDown_;
        case stOver:
            return *imageOver_;
        case stDisabled:
            return *imageDisabled_;
        case stNormal:
        default:
            return *imageNormal_;
    }
}

void TVxWinButton::Paint() {
    if (!Visible()) return;
    bitmap_->SetSize(ClientWidth(), ClientHeight());
    TCanvas& buffer = bitmap_->Canvas();
    if (!buffer.Handle()) return;  // 0 x 0: nothing to show
    // Every style starts from the parent's content, so no stale pixels of an
    // earlier paint show through transparent parts of the picture.
    DrawParentBackground(buffer.Handle());
    buffer.Brush().Style = TBrushStyle::bsClear;
    buffer.Draw(0, 0, StatePicture());
    if (buttonStyle_ == bsDefault) {
        RECT frame{0, 0, bitmap_->Width(), bitmap_->Height()};
        Frame3D(buffer, frame, clBtnHighlight, clBtnShadow, 1);
    }
    if (showCaption_) {
        buffer.Font().Assign(Font());
        const int textWidth = buffer.TextWidth(Caption());
        const int textHeight = buffer.TextHeight(Caption());
        buffer.Brush().Style = TBrushStyle::bsClear;
        buffer.TextOut((bitmap_->Width() - textWidth) / 2, (bitmap_->Height() - textHeight) / 2, Caption());
    }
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
            if (Enabled() && !Latched()) {
                if (OnMouseEnter) OnMouseEnter(this);
                state_ = stOver;
                Repaint();
            }
            message.Result = 0;
            return;
        case WM_ERASEBKGND:
            message.Result = 1;  // the paint covers the whole window
            return;
        case CM_MOUSEENTER:
            if (message.LParam == 0 && Enabled() && !Latched()) {
                if (OnMouseEnter) OnMouseEnter(this);
                state_ = stOver;
                Repaint();
            }
            return;
        case CM_MOUSELEAVE:
            if (message.LParam == 0 && Enabled() && !Latched()) {
                if (OnMouseExit) OnMouseExit(this);
                state_ = stNormal;
                Repaint();
            }
            return;
        case CM_ENABLEDCHANGED:
            // The window itself stays enabled: the mouse methods test Enabled.
            state_ = Enabled() ? stNormal : stDisabled;
            Repaint();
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
    if (!Latched() && state_ == stPressed) {
        state_ = stOver;
        Repaint();
    }
    TCustomControl::MouseUp(button, shift, x, y);
}

long TVxWinButton::AccessibleRole() const { return ROLE_SYSTEM_PUSHBUTTON; }

bool TVxWinButton::PressByKey() {
    if (!Enabled()) return false;
    TCustomControl::Click();
    return true;
}

void TVxWinButton::Click() {
    if (!Enabled()) return;
    if (buttonLayout_ == blImage) {
        state_ = stOver;
        Repaint();
        TCustomControl::Click();
    } else if (state_ == stPressed) {
        Repaint();
        TCustomControl::Click();
    }
}
