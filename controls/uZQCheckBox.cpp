#include "controls/uZQCheckBox.h"

#include <oleacc.h>

#include "platform/ui/Accessible.h"

namespace {
// A box picture is a strip of four frames side by side (normal, over,
// pressed, disabled), made for the screen's scale; the gaps are design sizes.
constexpr int kFramesPerStrip = 4;
constexpr int kBoxTop = 3;
constexpr int kCaptionLeft = 24;

// Strip frame shown in each visual state.
int FrameOf(TVxButtonState state) {
    switch (state) {
        case stOver:
            return 1;
        case stPressed:
            return 2;
        case stDisabled:
            return 3;
        case stNormal:
        default:
            return 0;
    }
}
}  // namespace

TZQCheckBox::TZQCheckBox(TComponent* owner)
    : TPictureControl(owner),
      unCheckImage_(std::make_unique<TPNGObject>()),
      checkImage_(std::make_unique<TPNGObject>()) {
    SetBounds(Left(), Top(), 100, 24);
    SetTabStop(true);
}

TZQCheckBox::~TZQCheckBox() {
    unCheckImage_.reset();
    checkImage_.reset();
}

void TZQCheckBox::SetChecked(bool checked) {
    if (!Enabled() || checked == checked_) return;
    checked_ = checked;
    Repaint();
}

void TZQCheckBox::SetCheckImage(const TPNGObject& picture) {
    checkImage_->Assign(picture);
    Repaint();
}

void TZQCheckBox::SetUnCheckImage(const TPNGObject& picture) {
    unCheckImage_->Assign(picture);
    Repaint();
}

void TZQCheckBox::Paint() {
    if (!Visible()) return;
    TPNGObject box;
    TPNGObject& strip = checked_ ? *checkImage_ : *unCheckImage_;
    const int frameWidth = strip.Width() / kFramesPerStrip, frameHeight = strip.Height();
    if (frameWidth > 0) {
        box.Assign(strip);
        box.Resize(frameWidth, frameHeight);  // frame 0, with its transparency
        const int left = frameWidth * FrameOf(state_);
        box.Canvas().CopyRect({0, 0, frameWidth, frameHeight}, strip.Canvas(),
                              {left, 0, left + frameWidth, frameHeight});
    }
    TCanvas& canvas = Canvas();
    canvas.Brush().Style = TBrushStyle::bsClear;
    canvas.Draw(0, Scaled(kBoxTop), box);
    canvas.Font().Assign(Font());
    const int textHeight = canvas.TextHeight(Caption());
    canvas.TextOut(Scaled(kCaptionLeft), (Height() - textHeight) / 2, Caption());
}

void TZQCheckBox::WndProc(TMessage& message) {
    switch (message.Msg) {
        case CM_MOUSEENTER:
            if (Enabled()) ShowMouseOver();
            return;
        case CM_MOUSELEAVE:
            if (Enabled()) ShowMouseGone();
            return;
        case CM_ENABLEDCHANGED:
            ShowEnabledState();
            return;
    }
    TGraphicControl::WndProc(message);
}

void TZQCheckBox::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    if (button != mbLeft) return;
    ShowState(stPressed);
    TGraphicControl::MouseDown(button, shift, x, y);
}

void TZQCheckBox::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    if (state_ == stPressed) ShowState(stOver);
    TGraphicControl::MouseUp(button, shift, x, y);
}

void TZQCheckBox::Click() {
    TGraphicControl::Click();  // the handler sees the value before the click
    checked_ = !checked_;
    Repaint();
    NotifyAccessibleEvent(EVENT_OBJECT_STATECHANGE, this);
}

long TZQCheckBox::AccessibleRole() const { return ROLE_SYSTEM_CHECKBUTTON; }

long TZQCheckBox::AccessibleState() const { return checked_ ? STATE_SYSTEM_CHECKED : 0; }

bool TZQCheckBox::PressByKey() {
    if (!Enabled()) return false;
    Click();
    return true;
}

void TZQCheckBox::DblClick() {
    TGraphicControl::DblClick();
    checked_ = !checked_;
    Repaint();
}
