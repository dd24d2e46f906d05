#include "platform/ui/Bitmap.h"

#include <algorithm>

void TBitmap::SetSize(int width, int height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == Width() && height == Height()) return;
    std::unique_ptr<DibSection> resized;
    if (width > 0 && height > 0) {
        resized = std::make_unique<DibSection>(width, height);
        if (surface_)
            BitBlt(resized->Dc(), 0, 0, std::min(width, Width()), std::min(height, Height()), surface_->Dc(), 0, 0,
                   SRCCOPY);
    }
    surface_ = std::move(resized);
    canvas_.SetHandle(surface_ ? surface_->Dc() : nullptr);
}
