#pragma once
// TVxWinButton: the windowed picture button. Each paint composes, in an
// off-screen bitmap that keeps its pixels between paints, the part of the
// parent under the button, the state's picture and the caption, and puts the
// result on the window with one block copy. Pressing it releases every other
// windowed picture button of the same parent.
#include <memory>

#include "controls/uVxComm.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/PngImage.h"
#include "platform/ui/WinControl.h"

class TVxWinButton : public TCustomControl {
public:
    explicit TVxWinButton(TComponent* owner);
    ~TVxWinButton() override;

    TVxButtonLayout ButtonLayout() const { return buttonLayout_; }
    void SetButtonLayout(TVxButtonLayout layout);  // store, repaint
    TVxButtonStyle ButtonStyle() const { return buttonStyle_; }
    void SetButtonStyle(TVxButtonStyle style);  // store, repaint

    // Writing does nothing when disabled or unchanged; otherwise stores the
    // value, sets the pressed or normal look and repaints (no group rule).
    bool Down() const { return down_; }
    void SetDown(bool down);

    TPNGObject& ImageNormal() { return *imageNormal_; }
    TPNGObject& ImageDown() { return *imageDown_; }
    TPNGObject& ImageDisabled() { return *imageDisabled_; }
    TPNGObject& ImageOver() { return *imageOver_; }
    void SetImageNormal(const TPNGObject& picture);
    void SetImageDown(const TPNGObject& picture);
    void SetImageDisabled(const TPNGObject& picture);
    void SetImageOver(const TPNGObject& picture);

    bool ShowCaption() const { return showCaption_; }
    void SetShowCaption(bool show) { showCaption_ = show; }

    // Renders the parent's content under the button into `dc`, whose origin
    // is the button's top-left corner.
    void DrawParentBackground(HDC dc);
    // Sets Down False on every other TVxWinButton of the parent.
    void ReleaseSiblings();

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
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void Click() override;
    // The window is made enabled even for a disabled button (see WndProc).
    DWORD WindowStyle() const override { return TCustomControl::WindowStyle() & ~WS_DISABLED; }

private:
    bool Latched() const { return buttonLayout_ == blDownImage && down_; }
    const TPNGObject& StatePicture() const;

    // Pictures created in this order, then the bitmap; freed in the same order.
    std::unique_ptr<TPNGObject> imageNormal_, imageDown_, imageDisabled_, imageOver_;
    std::unique_ptr<TBitmap> bitmap_;
    TVxButtonState state_ = stNormal;
    TVxButtonStyle buttonStyle_ = bsDefault;
    TVxButtonLayout buttonLayout_ = blImage;
    bool down_ = false;
    bool showCaption_ = false;
};
