#include "controls/PictureControl.h"

#include <oleacc.h>

#include "platform/ui/Control.h"

namespace {
constexpr TColor kDisabledCaption = 0x838383;
}  // namespace

template <typename Base>
TPictureButton<Base>::TPictureButton(TComponent* owner)
    : TPictureControl<Base>(owner),
      imageNormal_(std::make_unique<TPNGObject>()),
      imageDown_(std::make_unique<TPNGObject>()),
      imageDisabled_(std::make_unique<TPNGObject>()),
      imageOver_(std::make_unique<TPNGObject>()) {
    this->SetBounds(this->Left(), this->Top(), 75, 25);
    this->SetTabStop(true);
}

// The pictures go in the order they were made, before the base.
template <typename Base>
TPictureButton<Base>::~TPictureButton() {
    imageNormal_.reset();
    imageDown_.reset();
    imageDisabled_.reset();
    imageOver_.reset();
}

template <typename Base>
void TPictureButton<Base>::SetButtonLayout(TVxButtonLayout layout) {
    buttonLayout_ = layout;
    this->Repaint();
}

template <typename Base>
void TPictureButton<Base>::SetButtonStyle(TVxButtonStyle style) {
    buttonStyle_ = style;
    this->Repaint();
}

template <typename Base>
void TPictureButton<Base>::SetImageNormal(const TPNGObject& picture) {
    imageNormal_->Assign(picture);
    this->Repaint();
}

template <typename Base>
void TPictureButton<Base>::SetImageDown(const TPNGObject& picture) {
    imageDown_->Assign(picture);
    this->Repaint();
}

template <typename Base>
void TPictureButton<Base>::SetImageDisabled(const TPNGObject& picture) {
    imageDisabled_->Assign(picture);
    this->Repaint();
}

template <typename Base>
void TPictureButton<Base>::SetImageOver(const TPNGObject& picture) {
    imageOver_->Assign(picture);
    this->Repaint();
}

template <typename Base>
const TPNGObject& TPictureButton<Base>::StatePicture() const {
    switch (this->state_) {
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

template <typename Base>
void TPictureButton<Base>::PaintFace(TCanvas& canvas, int width, int height, bool greyDisabledCaption) {
    canvas.Brush().Style = TBrushStyle::bsClear;
    canvas.Draw(0, 0, StatePicture());
    if (buttonStyle_ == bsDefault) {
        RECT frame{0, 0, width, height};
        Frame3D(canvas, frame, clBtnHighlight, clBtnShadow, 1);
    }
    if (showCaption_) {
        canvas.Font().Assign(this->Font());
        if (greyDisabledCaption)
            canvas.Font().SetColor(this->state_ == stDisabled ? kDisabledCaption : this->Font().Color());
        const int textWidth = canvas.TextWidth(this->Caption());
        const int textHeight = canvas.TextHeight(this->Caption());
        canvas.Brush().Style = TBrushStyle::bsClear;
        canvas.TextOut((width - textWidth) / 2, (height - textHeight) / 2, this->Caption());
    }
}

template <typename Base>
void TPictureButton<Base>::EndPress() {
    if (!Latched() && this->state_ == stPressed) this->ShowState(stOver);
}

template <typename Base>
void TPictureButton<Base>::ClickAsButton() {
    if (buttonLayout_ == blImage) {
        this->ShowState(stOver);
        Base::Click();
    } else if (this->state_ == stPressed) {
        this->Repaint();
        Base::Click();
    }
}

template <typename Base>
long TPictureButton<Base>::AccessibleRole() const {
    return ROLE_SYSTEM_PUSHBUTTON;
}

template <typename Base>
bool TPictureButton<Base>::PressByKey() {
    if (!this->Enabled()) return false;
    Base::Click();
    return true;
}

// The two picture buttons: windowless and windowed.
template class TPictureButton<TGraphicControl>;
template class TPictureButton<TCustomControl>;
