#pragma once
// TVxButton: a windowless button drawn from PNG pictures on its parent's
// surface, one picture per visual state (normal, pressed, over, disabled),
// with an optional 3-D frame and centred caption. It can latch in the pressed
// look (blDownImage) and buttons of one parent with the same GroupID release
// one another. With OneImage, the four pictures are cut from one strip.
#include <memory>

#include "controls/PictureControl.h"
#include "platform/ui/Control.h"

class TVxButton : public TPictureButton<TGraphicControl> {
public:
    explicit TVxButton(TComponent* owner);
    ~TVxButton() override;

    // Latched flag. Writing it does nothing on a disabled button or when the
    // value is unchanged; otherwise it stores the value, releases the other
    // buttons of a non-zero group, sets the pressed or normal look, repaints.
    void SetDown(bool down);

    // The strip: copied, split (SplitStrip), repainted.
    TPNGObject& Image() { return *image_; }
    void SetImage(const TPNGObject& picture);

    int GroupID() const { return groupId_; }
    void SetGroupID(int groupId);  // store only: no repaint, no release
    bool OneImage() const { return oneImage_; }
    void SetOneImage(bool oneImage);  // store, split, no repaint

    // Sets Down False on every other TVxButton of the parent whose GroupID
    // equals `groupId`, in child order.
    void ReleaseGroup(int groupId);

protected:
    void Paint() override;
    void WndProc(TMessage& message) override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void Click() override;

private:
    void SplitStrip();

    std::unique_ptr<TPNGObject> image_;
    int groupId_ = 0;
    bool oneImage_ = false;
};
