#pragma once
// TZQCheckBox: a windowless check box drawn from two 88 x 20 strip pictures
// (checked and unchecked), each holding four 22 x 20 frames: normal, over,
// pressed, disabled. The box is drawn at (0, 3) with the transparency of
// frame 0; the caption follows at X 24, centred on the control's height. A
// click anywhere on the control inverts Checked.
#include <memory>

#include "controls/PictureControl.h"
#include "platform/ui/Control.h"
#include "platform/ui/PngImage.h"

class TZQCheckBox : public TPictureControl<TGraphicControl> {
public:
    explicit TZQCheckBox(TComponent* owner);
    ~TZQCheckBox() override;

    // Writing is ignored on a disabled control; a click still inverts it.
    bool Checked() const { return checked_; }
    void SetChecked(bool checked);

    TPNGObject& CheckImage() { return *checkImage_; }
    TPNGObject& UnCheckImage() { return *unCheckImage_; }
    void SetCheckImage(const TPNGObject& picture);    // copy, repaint
    void SetUnCheckImage(const TPNGObject& picture);  // copy, repaint

    // Enter or Space: toggles, as a click does.
    bool PressByKey() override;
    long AccessibleRole() const override;   // check box
    long AccessibleState() const override;  // checked

protected:
    void Paint() override;
    void WndProc(TMessage& message) override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void Click() override;
    void DblClick() override;

private:
    // Created unchecked first, then checked; freed in the same order.
    std::unique_ptr<TPNGObject> unCheckImage_, checkImage_;
    bool checked_ = false;
};
