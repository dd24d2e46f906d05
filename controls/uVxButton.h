#pragma once
// TVxButton: a windowless button drawn from PNG pictures on its parent's
// surface, one picture per visual state (normal, pressed, over, disabled),
// with an optional 3-D frame and centred caption. It can latch in the pressed
// look (blDownImage) and buttons of one parent with the same GroupID release
// one another. With OneImage, the four pictures are cut from one strip.
#include "controls/uVxComm.h"
#include "platform/ui/Control.h"
#include "platform/ui/PngImage.h"

class TVxButton : public TGraphicControl {
public:
    explicit TVxButton(TComponent* owner);
    ~TVxButton() override;

    TVxButtonLayout ButtonLayout() const { return buttonLayout_; }
    void SetButtonLayout(TVxButtonLayout layout);  // store, repaint
    TVxButtonStyle ButtonStyle() const { return buttonStyle_; }
    void SetButtonStyle(TVxButtonStyle style);  // store, repaint

    // Latched flag. Writing it does nothing on a disabled button or when the
    // value is unchanged; otherwise it stores the value, releases the other
    // buttons of a non-zero group, sets the pressed or normal look, repaints.
    bool Down() const { return down_; }
    void SetDown(bool down);

    // The owned pictures. Writing one copies the given picture and repaints;
    // the non-const accessors let a loader fill them in place.
    TPNGObject& ImageNormal() { return *imageNormal_; }
    TPNGObject& ImageDown() { return *imageDown_; }
    TPNGObject& ImageDisabled() { return *imageDisabled_; }
    TPNGObject& ImageOver() { return *imageOver_; }
    TPNGObject& Image() { return *image_; }
    void SetImageNormal(const TPNGObject& picture);
    void SetImageDown(const TPNGObject& picture);
    void SetImageDisabled(const TPNGObject& picture);
    void SetImageOver(const TPNGObject& picture);
    // The strip: copied, split (SplitStrip), repainted.
    void SetImage(const TPNGObject& picture);

    bool ShowCaption() const { return showCaption_; }
    void SetShowCaption(bool show) { showCaption_ = show; }  // no repaint
    int GroupID() const { return groupId_; }
    void SetGroupID(int groupId);  // store only: no repaint, no release
    bool OneImage() const { return oneImage_; }
    void SetOneImage(bool oneImage);  // store, split, no repaint

    // Sets Down False on every other TVxButton of the parent whose GroupID
    // equals `groupId`, in child order.
    void ReleaseGroup(int groupId);

    TVxButtonState VisualState() const { return state_; }

    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseExit;

    // Enter or Space: OnClick, as a click would, when enabled.
    bool PressByKey() override;
    long AccessibleRole() const override;  // push button

protected:
    void Paint() override;
    void WndProc(TMessage& message) override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void Click() override;

private:
    bool Latched() const { return buttonLayout_ == blDownImage && down_; }
    const TPNGObject& StatePicture() const;
    void SplitStrip();

    // Created in this order; freed before the base.
    std::unique_ptr<TPNGObject> imageNormal_, imageDown_, imageDisabled_, imageOver_, image_;
    TVxButtonState state_ = stNormal;
    TVxButtonStyle buttonStyle_ = bsDefault;
    TVxButtonLayout buttonLayout_ = blImage;
    int groupId_ = 0;
    bool down_ = false;
    bool showCaption_ = false;
    bool oneImage_ = false;
};
