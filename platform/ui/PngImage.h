#pragma once
// A PNG picture with an alpha channel, held as 32-bit premultiplied pixels
// (decoded by base/PngDecoding, resampled with WIC). Its canvas reaches the
// colour pixels only: copying onto it leaves the transparency unchanged.
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/ui/Canvas.h"

// Raised for undecodable data and impossible sizes.
class EPNGError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TPNGObject : public TObject {
public:
    TPNGObject();  // an empty picture
    ~TPNGObject() override;
    TPNGObject(const TPNGObject&) = delete;
    TPNGObject& operator=(const TPNGObject&) = delete;

    // Copies the picture, transparency included.
    void Assign(const TPNGObject& source);
    // Takes the picture of `source`, which is left empty: no copy.
    void Take(TPNGObject& source);
    bool Empty() const { return width_ == 0 || height_ == 0; }
    int Width() const { return width_; }
    int Height() const { return height_; }

    // Decodes PNG data (not interlaced); EPNGError when it cannot.
    void LoadFromMemory(const void* data, std::size_t size);
    void LoadFromFile(const std::wstring& path);

    // New size W x H keeping the top-left pixels with their transparency;
    // pixels beyond the old picture become opaque black. EPNGError below 1 x 1.
    void Resize(int width, int height);

    // Adds `difference`'s colour to this picture's, channel by channel modulo
    // 256, keeping this picture's transparency: how a picture packed as its
    // difference from another is made whole again. Exact for opaque pictures;
    // EPNGError when the sizes differ.
    void AddDifference(const TPNGObject& difference);

    // The whole picture resampled to W x H (for a screen scale no picture was
    // made for); EPNGError below 1 x 1. An empty picture stays empty.
    void ScaleTo(int width, int height);

    // Premultiplied 0xAARRGGBB pixel; x, y inside the picture.
    std::uint32_t Pixel(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }

    // The colour-only canvas: CopyRect onto it and ReadColour from it.
    TCanvas& Canvas();

    // Blends the picture at its own size onto `dc` at (x, y).
    void DrawOn(HDC dc, int x, int y) const;

private:
    class PictureCanvas;
    friend class PictureCanvas;

    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint32_t> pixels_;
    std::unique_ptr<PictureCanvas> canvas_;
};
