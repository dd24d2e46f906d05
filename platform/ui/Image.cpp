#include "platform/ui/Image.h"

TImage::TImage(TComponent* owner) : TGraphicControl(owner) { SetBounds(Left(), Top(), 105, 105); }

void TImage::SetPicture(const TPNGObject& picture) {
    picture_.Assign(picture);
    PictureChanged();
}

void TImage::TakePicture(TPNGObject& picture) {
    picture_.Take(picture);
    PictureChanged();
}

void TImage::PictureChanged() {
    AdjustSize();
    Repaint();
}

void TImage::SetAutoSize(bool autoSize) {
    autoSize_ = autoSize;
    AdjustSize();
}

void TImage::AdjustSize() {
    if (autoSize_ && !picture_.Empty()) SetBounds(Left(), Top(), picture_.Width(), picture_.Height());
}

void TImage::Paint() {
    if (!Visible()) return;
    Canvas().Draw(0, 0, picture_);
}
