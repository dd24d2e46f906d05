#include "controls/uVxButton.h"

#include <oleacc.h>

#include "platform/ui/WinControl.h"

namespace {
constexpr TColor kDisabledCaption = 0x838383;
constexpr int kStripRows = 24;  // rows taken from each strip frame, whatever the height
}  // namespace

TVxButton::TVxButton(TComponent* owner)
    : TGraphicControl(owner),
      imageNormal_(std::make_unique<TPNGObject>()),
      imageDown_(std::make_unique<TPNGObject>()),
      imageDisabled_(std::make_unique<TPNGObject>()),
      imageOver_(std::make_unique<TPNGObject>()),
      image_(std::make_unique<TPNGObject>()) {
    SetBounds(Left(), Top(), 75, 25);
    SetTabStop(true);
}

TVxButton::~TVxButton() {
    imageNormal_.reset();
    imageDown_.reset();
    imageDisabled_.reset();
    imageOver_.reset();
    image_.reset();
}

void TVxButton::SetButtonLayout(TVxButtonLayout layout) {
    buttonLayout_ = layout;
    Repaint();
}

void TVxButton::SetButtonStyle(TVxButtonStyle style) {
    buttonStyle_ = style;
    Repaint();
}

void TVxButton::SetDown(bool down) {
    if (!Enabled() || down == down_) return;
    // Stored before the group is released: a group with two buttons down
    // then ends, since each one is already up when the other reaches it.
    down_ = down;
    if (groupId_ != 0) ReleaseGroup(groupId_);
    state_ = down ? stPressed : stNormal;
    Repaint();
}

void TVxButton::SetImageNormal(const TPNGObject& picture) {
    imageNormal_->Assign(picture);
    Repaint();
}

void TVxButton::SetImageDown(const TPNGObject& picture) {
    imageDown_->Assign(picture);
    Repaint();
}

void TVxButton::SetImageDisabled(const TPNGObject& picture) {
    imageDisabled_->Assign(picture);
    Repaint();
}

void TVxButton::SetImageOver(const TPNGObject& picture) {
    imageOver_->Assign(picture);
    Repaint();
}

void TVxButton::SetImage(const TPNGObject& picture) {
    image_->Assign(picture);
    SplitStrip();
    Repaint();
}

void TVxButton::SetGroupID(int groupId) {
    if (groupId != groupId_) groupId_ = groupId;
}

void TVxButton::SetOneImage(bool oneImage) {
    oneImage_ = oneImage;
    SplitStrip();
}

void TVxButton::ReleaseGroup(int groupId) {
    TWinControl* parent = Parent();
    if (!parent) return;
    for (int i = 0; i < parent->ControlCount(); ++i) {
        auto* sibling = dynamic_cast<TVxButton*>(parent->Controls(i));
        if (sibling && sibling != this && sibling->groupId_ == groupId) sibling->SetDown(false);
    }
}

void TVxButton::SplitStrip() {
    if (!oneImage_ || image_->Empty()) return;
    TPNGObject* frames[] = {imageNormal_.get(), imageOver_.get(), imageDown_.get(), imageDisabled_.get()};
    for (TPNGObject* frame : frames) frame->Assign(*image_);
    for (TPNGObject* frame : frames) frame->Resize(Width(), Height());
    const int w = Width();
    for (int k = 0; k < 4; ++k)
        frames[k]->Canvas().CopyRect({0, 0, w, kStripRows}, image_->Canvas(), {k * w, 0, (k + 1) * w, kStripRows});
}

const TPNGObject& TVxButton::StatePicture() const {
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

void TVxButton::Paint() {
    if (!Visible()) return;
    TCanvas& canvas = Canvas();
    canvas.Brush().Style = TBrushStyle::bsClear;
    canvas.Draw(0, 0, StatePicture());
    if (buttonStyle_ == bsDefault) {
        RECT frame{0, 0, Width(), Height()};
        Frame3D(canvas, frame, clBtnHighlight, clBtnShadow, 1);
    }
    if (showCaption_) {
        canvas.Font().Assign(Font());
        canvas.Font().SetColor(state_ == stDisabled ? kDisabledCaption : Font().Color());
        const int textWidth = canvas.TextWidth(Caption());
        const int textHeight = canvas.TextHeight(Caption());
        canvas.Brush().Style = TBrushStyle::bsClear;
        canvas.TextOut((Width() - textWidth) / 2, (Height() - textHeight) / 2, Caption());
    }
}

void TVxButton::WndProc(TMessage& message) {
    switch (message.Msg) {
        case CM_MOUSEENTER:
            TGraphicControl::WndProc(message);
            if (Enabled() && !Latched()) {
                if (OnMouseEnter) OnMouseEnter(this);
                state_ = stOver;
                Repaint();
            }
            return;
        case CM_MOUSELEAVE:
            TGraphicControl::WndProc(message);
            if (Enabled() && !Latched()) {
                if (OnMouseExit) OnMouseExit(this);
                state_ = stNormal;
                Repaint();
            }
            return;
        case CM_ENABLEDCHANGED:
            state_ = Enabled() ? stNormal : stDisabled;
            Repaint();
            return;
    }
    TGraphicControl::WndProc(message);
}

void TVxButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    if (Latched() || button != mbLeft) return;
    state_ = stPressed;
    ReleaseGroup(groupId_);
    state_ = stPressed;  // a doubled group's release may have reached this button too
    Repaint();
    down_ = true;
    TGraphicControl::MouseDown(button, shift, x, y);
}

void TVxButton::MouseMove(TShiftState shift, int x, int y) {
    TGraphicControl::MouseMove(shift, x, y);
    if (Enabled() && !Latched() && state_ != stOver) {
        state_ = stOver;
        Repaint();
    }
}

void TVxButton::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    if (!Latched() && state_ == stPressed) {
        state_ = stOver;
        Repaint();
    }
    TGraphicControl::MouseUp(button, shift, x, y);
}

long TVxButton::AccessibleRole() const { return ROLE_SYSTEM_PUSHBUTTON; }

bool TVxButton::PressByKey() {
    if (!Enabled()) return false;
    TGraphicControl::Click();
    return true;
}

void TVxButton::Click() {
    if (buttonLayout_ == blImage) {
        state_ = stOver;
        Repaint();
        TGraphicControl::Click();
    } else if (state_ == stPressed) {
        Repaint();
        TGraphicControl::Click();
    }
}
