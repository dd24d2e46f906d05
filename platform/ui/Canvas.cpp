#include "platform/ui/Canvas.h"

#include <algorithm>
#include <memory>

#include "platform/TextCp936.h"
#include "platform/ui/GdiObjects.h"
#include "platform/ui/PngImage.h"

void TCanvas::Draw(int x, int y, const TPNGObject& picture) {
    if (!handle_ || picture.Empty()) return;
    picture.DrawOn(handle_, x, y);
}

SIZE TCanvas::TextExtent(const std::string& text) {
    SIZE extent{0, 0};
    if (!handle_) return extent;
    const std::wstring wide = vx::Cp936ToWide(text);
    SelectedObject font(handle_, font_.Handle());
    GetTextExtentPoint32W(handle_, wide.c_str(), static_cast<int>(wide.size()), &extent);
    return extent;
}

int TCanvas::TextWidth(const std::string& text) { return TextExtent(text).cx; }

int TCanvas::TextHeight(const std::string& text) { return TextExtent(text).cy; }

void TCanvas::TextOut(int x, int y, const std::string& text) {
    if (!handle_) return;
    const std::wstring wide = vx::Cp936ToWide(text);
    SelectedObject font(handle_, font_.Handle());
    const int oldMode = SetBkMode(handle_, brush_.Style == TBrushStyle::bsClear ? TRANSPARENT : OPAQUE);
    const COLORREF oldBack = SetBkColor(handle_, ColorToRGB(brush_.Color));
    const COLORREF oldText = SetTextColor(handle_, ColorToRGB(font_.Color()));
    const UINT oldAlign = SetTextAlign(handle_, TA_LEFT | TA_TOP | TA_NOUPDATECP);
    ExtTextOutW(handle_, x, y, 0, nullptr, wide.c_str(), static_cast<UINT>(wide.size()), nullptr);
    SetTextAlign(handle_, oldAlign);
    SetTextColor(handle_, oldText);
    SetBkColor(handle_, oldBack);
    SetBkMode(handle_, oldMode);
}

void TCanvas::FillRect(const RECT& rect) {
    if (!handle_ || brush_.Style == TBrushStyle::bsClear) return;
    GdiObject<HBRUSH> brush(CreateSolidBrush(ColorToRGB(brush_.Color)));
    ::FillRect(handle_, &rect, brush.Get());
}

namespace {
int RectWidth(const RECT& r) { return r.right - r.left; }
int RectHeight(const RECT& r) { return r.bottom - r.top; }

// A drawing surface, or none when the system cannot make one.
std::unique_ptr<DibSection> TrySurface(int width, int height) {
    try {
        return std::make_unique<DibSection>(width, height);
    } catch (const SurfaceError&) {
        return nullptr;
    }
}
}  // namespace

std::vector<std::uint32_t> TCanvas::ReadColour(const RECT& rect) {
    const int width = RectWidth(rect), height = RectHeight(rect);
    std::vector<std::uint32_t> colour(static_cast<size_t>(std::max(width, 0)) * std::max(height, 0), kNoPixel);
    if (!handle_ || colour.empty()) return colour;
    const std::unique_ptr<DibSection> surface = TrySurface(width, height);
    if (!surface) return colour;  // nothing could be read
    DibSection& copy = *surface;
    BitBlt(copy.Dc(), 0, 0, width, height, handle_, rect.left, rect.top, SRCCOPY);
    GdiFlush();
    for (size_t i = 0; i < colour.size(); ++i) colour[i] = copy.Bits()[i] & 0x00FFFFFF;
    return colour;
}

void TCanvas::CopyRect(const RECT& destRect, TCanvas& source, const RECT& sourceRect) {
    if (!handle_) return;
    const int width = RectWidth(destRect), height = RectHeight(destRect);
    if (width <= 0 || height <= 0) return;
    if (source.Handle()) {
        const int oldMode = SetStretchBltMode(handle_, COLORONCOLOR);
        StretchBlt(handle_, destRect.left, destRect.top, width, height, source.Handle(), sourceRect.left,
                   sourceRect.top, RectWidth(sourceRect), RectHeight(sourceRect), SRCCOPY);
        SetStretchBltMode(handle_, oldMode);
        return;
    }
    // A source without a device context (a picture): go through its pixels.
    const std::vector<std::uint32_t> colour = source.ReadColour(sourceRect);
    const std::unique_ptr<DibSection> surface = TrySurface(width, height);
    if (!surface) return;  // no memory to draw through: the area stays as it is
    DibSection& copy = *surface;
    BitBlt(copy.Dc(), 0, 0, width, height, handle_, destRect.left, destRect.top, SRCCOPY);
    GdiFlush();
    const int sourceWidth = RectWidth(sourceRect), sourceHeight = RectHeight(sourceRect);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::uint32_t pixel = colour[static_cast<size_t>(y * sourceHeight / height) * sourceWidth +
                                               x * sourceWidth / width];
            if (pixel != kNoPixel) copy.Bits()[static_cast<size_t>(y) * width + x] = pixel;
        }
    BitBlt(handle_, destRect.left, destRect.top, width, height, copy.Dc(), 0, 0, SRCCOPY);
}

void Frame3D(TCanvas& canvas, RECT& rect, TColor topColor, TColor bottomColor, int width) {
    const TBrush saved = canvas.Brush();
    canvas.Brush().Style = TBrushStyle::bsSolid;
    for (; width > 0; --width) {
        const LONG l = rect.left, t = rect.top, r = rect.right - 1, b = rect.bottom - 1;  // inclusive
        canvas.Brush().Color = topColor;
        canvas.FillRect({l, t, r, t + 1});
        canvas.FillRect({l, t, l + 1, b});
        canvas.Brush().Color = bottomColor;
        canvas.FillRect({r, t, r + 1, b});
        canvas.FillRect({l, b, r + 1, b + 1});
        InflateRect(&rect, -1, -1);
    }
    canvas.Brush() = saved;
}
