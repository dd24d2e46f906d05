#pragma once
// An off-screen 32-bit bitmap with a canvas. Changing its size keeps the
// top-left pixels; new pixels are black. A size the system cannot make
// leaves the bitmap 0 x 0.
#include <memory>

#include "platform/ui/Canvas.h"
#include "platform/ui/GdiObjects.h"

class TBitmap : public TObject {
public:
    TBitmap() = default;

    int Width() const { return surface_ ? surface_->Width() : 0; }
    int Height() const { return surface_ ? surface_->Height() : 0; }
    void SetWidth(int width) { SetSize(width, Height()); }
    void SetHeight(int height) { SetSize(Width(), height); }
    void SetSize(int width, int height);

    // Draws on the bitmap; its handle is null while the bitmap is 0 x 0.
    TCanvas& Canvas() { return canvas_; }

private:
    std::unique_ptr<DibSection> surface_;
    TCanvas canvas_;
};
