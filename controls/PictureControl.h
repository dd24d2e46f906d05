#pragma once
// What the picture controls share, windowless or windowed: the visual state
// with the mouse-enter and -leave events (TPictureControl), and for the two
// buttons the four state pictures, layout, style, the latched flag, the
// painted face and the click rule (TPictureButton). Each control keeps only
// what makes it different: its window, its group rule, its check state.
#include <memory>

#include "controls/uVxComm.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/PngImage.h"
#include "platform/ui/WinControl.h"

template <typename Base>
class TPictureControl : public Base {
public:
    using Base::Base;

    TVxButtonState VisualState() const { return state_; }

    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseExit;

protected:
    void ShowState(TVxButtonState state) {
        state_ = state;
        this->Repaint();
    }
    // The mouse came over the control, or left it: the event, then the look.
    void ShowMouseOver() {
        if (OnMouseEnter) OnMouseEnter(this);
        ShowState(stOver);
    }
    void ShowMouseGone() {
        if (OnMouseExit) OnMouseExit(this);
        ShowState(stNormal);
    }
    void ShowEnabledState() { ShowState(this->Enabled() ? stNormal : stDisabled); }

    TVxButtonState state_ = stNormal;
};

template <typename Base>
class TPictureButton : public TPictureControl<Base> {
public:
    explicit TPictureButton(TComponent* owner);
    ~TPictureButton() override;

    TVxButtonLayout ButtonLayout() const { return buttonLayout_; }
    void SetButtonLayout(TVxButtonLayout layout);  // store, repaint
    TVxButtonStyle ButtonStyle() const { return buttonStyle_; }
    void SetButtonStyle(TVxButtonStyle style);  // store, repaint
    bool Down() const { return down_; }

    // The owned pictures. Writing one copies the given picture and repaints;
    // the non-const accessors let a loader fill them in place.
    TPNGObject& ImageNormal() { return *imageNormal_; }
    TPNGObject& ImageDown() { return *imageDown_; }
    TPNGObject& ImageDisabled() { return *imageDisabled_; }
    TPNGObject& ImageOver() { return *imageOver_; }
    void SetImageNormal(const TPNGObject& picture);
    void SetImageDown(const TPNGObject& picture);
    void SetImageDisabled(const TPNGObject& picture);
    void SetImageOver(const TPNGObject& picture);

    bool ShowCaption() const { return showCaption_; }
    void SetShowCaption(bool show) { showCaption_ = show; }  // no repaint

    // Enter or Space: OnClick, as a click would, when enabled.
    bool PressByKey() override;
    long AccessibleRole() const override;  // push button

protected:
    bool Latched() const { return buttonLayout_ == blDownImage && down_; }
    const TPNGObject& StatePicture() const;
    // The state's picture, the 3-D frame of bsDefault and the centred
    // caption on `canvas`, `width` x `height`; the caption greyed when
    // disabled if `greyDisabledCaption`.
    void PaintFace(TCanvas& canvas, int width, int height, bool greyDisabledCaption);
    // A press ends over the button.
    void EndPress();
    // blImage: a click shows the over look and raises OnClick; blDownImage:
    // only a pressed button raises it.
    void ClickAsButton();

    // Created in this order.
    std::unique_ptr<TPNGObject> imageNormal_, imageDown_, imageDisabled_, imageOver_;
    TVxButtonStyle buttonStyle_ = bsDefault;
    TVxButtonLayout buttonLayout_ = blImage;
    bool down_ = false;
    bool showCaption_ = false;
};
