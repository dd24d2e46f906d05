#include "platform/ui/Bitmap.h"

#include <algorithm>

void TBitmap::SetSize(int width, int height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == Width() && height == Height()) return;
    std::unique_ptr<DibSection> resized;
    if (width > 0 && height > 0) {
        try {
            resized = std::make_unique<DibSection>(width, height);
        } catch (const SurfaceError&) {
            // The bitmap is drawn on while painting: it becomes 0 x 0 (no
            // canvas handle), which its users already skip.
        }
    }
    if (resized && surface_)
        BitBlt(resized->Dc(), 0, 0, std::min(width, Width()), std::min(height, Height()), surface_->Dc(), 0, 0,
               SRCCOPY);
    surface_ = std::move(resized);
    canvas_.SetHandle(surface_ ? surface_->Dc() : nullptr);
}
