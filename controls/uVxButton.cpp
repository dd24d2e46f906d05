#include "controls/uVxButton.h"

#include "platform/ui/WinControl.h"

namespace {
constexpr int kStripRows = 24;  // rows taken from each strip frame, whatever the height
}  // namespace

TVxButton::TVxButton(TComponent* owner) : TPictureButton(owner), image_(std::make_unique<TPNGObject>()) {}

TVxButton::~TVxButton() = default;

void TVxButton::SetDown(bool down) {
    if (!Enabled() || down == down_) return;
    // Stored before the group is released: a group with two buttons down
    // then ends, since each one is already up when the other reaches it.
    down_ = down;
    if (groupId_ != 0) ReleaseGroup(groupId_);
    ShowState(down ? stPressed : stNormal);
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

void TVxButton::Paint() {
    if (!Visible()) return;
    PaintFace(Canvas(), Width(), Height(), true);
}

void TVxButton::WndProc(TMessage& message) {
    switch (message.Msg) {
        case CM_MOUSEENTER:
            TGraphicControl::WndProc(message);
            if (Enabled() && !Latched()) ShowMouseOver();
            return;
        case CM_MOUSELEAVE:
            TGraphicControl::WndProc(message);
            if (Enabled() && !Latched()) ShowMouseGone();
            return;
        case CM_ENABLEDCHANGED:
            ShowEnabledState();
            return;
    }
    TGraphicControl::WndProc(message);
}

void TVxButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    if (Latched() || button != mbLeft) return;
    state_ = stPressed;
    ReleaseGroup(groupId_);
    ShowState(stPressed);  // a doubled group's release may have reached this button too
    down_ = true;
    TGraphicControl::MouseDown(button, shift, x, y);
}

void TVxButton::MouseMove(TShiftState shift, int x, int y) {
    TGraphicControl::MouseMove(shift, x, y);
    if (Enabled() && !Latched() && state_ != stOver) ShowState(stOver);
}

void TVxButton::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    EndPress();
    TGraphicControl::MouseUp(button, shift, x, y);
}

void TVxButton::Click() { ClickAsButton(); }
