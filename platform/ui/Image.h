#pragma once
// TImage: a windowless control that shows a PNG picture at its own size from
// its top-left corner, blended by its alpha channel; with AutoSize it takes
// the picture's size when the picture is set.
#include "platform/ui/Control.h"
#include "platform/ui/PngImage.h"

class TImage : public TGraphicControl {
public:
    explicit TImage(TComponent* owner);

    // The owned picture; a loader may fill it in place, then call Repaint.
    TPNGObject& Picture() { return picture_; }
    // Copies `picture`, sizes the control when AutoSize, repaints.
    void SetPicture(const TPNGObject& picture);
    // The same, taking `picture` (left empty) instead of copying it.
    void TakePicture(TPNGObject& picture);

    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool autoSize);

protected:
    void Paint() override;

private:
    void PictureChanged();
    void AdjustSize();

    TPNGObject picture_;
    bool autoSize_ = false;
};
