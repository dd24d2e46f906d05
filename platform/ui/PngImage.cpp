#include "platform/ui/PngImage.h"

#include <wincodec.h>

#include <algorithm>
#include <utility>

#include "base/PngDecoding.h"
#include "platform/win/Handles.h"
#include "platform/ui/GdiObjects.h"

namespace {
// Keeps COM usable for the scope: initialises it on threads that have not.
class ComScope {
public:
    ComScope() : ok_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
    ~ComScope() {
        if (ok_) CoUninitialize();
    }
    ComScope(const ComScope&) = delete;
    ComScope& operator=(const ComScope&) = delete;

private:
    bool ok_;
};

void Check(HRESULT result, const char* what) {
    if (FAILED(result)) throw EPNGError(std::string("picture scaling failed: ") + what);
}

vx::win::ComPtr<IWICImagingFactory> ImagingFactory() {
    vx::win::ComPtr<IWICImagingFactory> factory;
    Check(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                           reinterpret_cast<void**>(factory.put())),
          "imaging factory");
    return factory;
}

std::uint32_t Alpha(std::uint32_t pixel) { return pixel >> 24; }

// Straight colour 0x00RRGGBB of a premultiplied pixel.
std::uint32_t Unpremultiply(std::uint32_t pixel) {
    const std::uint32_t a = Alpha(pixel);
    if (a == 255) return pixel & 0x00FFFFFF;
    if (a == 0) return 0;
    auto channel = [&](int shift) { return std::min<std::uint32_t>(((pixel >> shift) & 0xFF) * 255 / a, 255); };
    return channel(16) << 16 | channel(8) << 8 | channel(0);
}

// Premultiplied pixel of straight colour `colour` with alpha `a`.
std::uint32_t Premultiply(std::uint32_t colour, std::uint32_t a) {
    auto channel = [&](int shift) { return (((colour >> shift) & 0xFF) * a + 127) / 255; };
    return a << 24 | channel(16) << 16 | channel(8) << 8 | channel(0);
}
}  // namespace

// The picture's canvas: no device context; colour goes in and out through
// the pixels, the alpha channel is never written.
class TPNGObject::PictureCanvas : public TCanvas {
public:
    explicit PictureCanvas(TPNGObject& owner) : owner_(owner) {}

    std::vector<std::uint32_t> ReadColour(const RECT& rect) override {
        const int width = std::max<int>(rect.right - rect.left, 0), height = std::max<int>(rect.bottom - rect.top, 0);
        std::vector<std::uint32_t> colour(static_cast<std::size_t>(width) * height, kNoPixel);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const int sx = rect.left + x, sy = rect.top + y;
                if (sx < 0 || sy < 0 || sx >= owner_.width_ || sy >= owner_.height_) continue;
                colour[static_cast<std::size_t>(y) * width + x] = Unpremultiply(owner_.Pixel(sx, sy));
            }
        return colour;
    }

    void CopyRect(const RECT& destRect, TCanvas& source, const RECT& sourceRect) override {
        const int width = destRect.right - destRect.left, height = destRect.bottom - destRect.top;
        const int sourceWidth = sourceRect.right - sourceRect.left, sourceHeight = sourceRect.bottom - sourceRect.top;
        if (width <= 0 || height <= 0 || sourceWidth <= 0 || sourceHeight <= 0) return;
        const std::vector<std::uint32_t> colour = source.ReadColour(sourceRect);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const int dx = destRect.left + x, dy = destRect.top + y;
                if (dx < 0 || dy < 0 || dx >= owner_.width_ || dy >= owner_.height_) continue;
                const std::uint32_t pixel =
                    colour[static_cast<std::size_t>(y * sourceHeight / height) * sourceWidth + x * sourceWidth / width];
                if (pixel == kNoPixel) continue;
                std::uint32_t& target = owner_.pixels_[static_cast<std::size_t>(dy) * owner_.width_ + dx];
                target = Premultiply(pixel, Alpha(target));
            }
    }

private:
    TPNGObject& owner_;
};

TPNGObject::TPNGObject() = default;
TPNGObject::~TPNGObject() = default;

void TPNGObject::Assign(const TPNGObject& source) {
    if (&source == this) return;
    width_ = source.width_;
    height_ = source.height_;
    pixels_ = source.pixels_;
}

void TPNGObject::Take(TPNGObject& source) {
    if (&source == this) return;
    width_ = std::exchange(source.width_, 0);
    height_ = std::exchange(source.height_, 0);
    pixels_ = std::move(source.pixels_);
    source.pixels_.clear();
}

TCanvas& TPNGObject::Canvas() {
    if (!canvas_) canvas_ = std::make_unique<PictureCanvas>(*this);
    return *canvas_;
}

void TPNGObject::Resize(int width, int height) {
    if (width < 1 || height < 1)
        throw EPNGError("invalid picture size " + std::to_string(width) + " x " + std::to_string(height));
    std::vector<std::uint32_t> resized(static_cast<std::size_t>(width) * height, 0xFF000000);
    for (int y = 0; y < std::min(height, height_); ++y)
        std::copy_n(pixels_.begin() + static_cast<std::ptrdiff_t>(y) * width_, std::min(width, width_),
                    resized.begin() + static_cast<std::ptrdiff_t>(y) * width);
    pixels_ = std::move(resized);
    width_ = width;
    height_ = height;
}

void TPNGObject::AddDifference(const TPNGObject& difference) {
    if (difference.width_ != width_ || difference.height_ != height_)
        throw EPNGError("picture difference of another size");
    for (std::size_t i = 0; i < pixels_.size(); ++i) {
        const std::uint32_t pixel = pixels_[i], change = difference.pixels_[i];
        // Red and blue in one addition, green in another: no carry crosses
        // into the next channel.
        pixels_[i] = (pixel & 0xFF000000) | (((pixel & 0x00FF00FF) + (change & 0x00FF00FF)) & 0x00FF00FF) |
                     (((pixel & 0x0000FF00) + (change & 0x0000FF00)) & 0x0000FF00);
    }
}

void TPNGObject::ScaleTo(int width, int height) {
    if (width < 1 || height < 1)
        throw EPNGError("invalid picture size " + std::to_string(width) + " x " + std::to_string(height));
    if (Empty() || (width == width_ && height == height_)) return;
    ComScope com;
    const vx::win::ComPtr<IWICImagingFactory> factory = ImagingFactory();
    vx::win::ComPtr<IWICBitmap> source;
    Check(factory->CreateBitmapFromMemory(static_cast<UINT>(width_), static_cast<UINT>(height_),
                                          GUID_WICPixelFormat32bppPBGRA, static_cast<UINT>(width_) * 4,
                                          static_cast<UINT>(pixels_.size() * 4),
                                          reinterpret_cast<BYTE*>(pixels_.data()), source.put()),
          "bitmap");
    vx::win::ComPtr<IWICBitmapScaler> scaler;
    Check(factory->CreateBitmapScaler(scaler.put()), "scaler");
    Check(scaler->Initialize(source.get(), static_cast<UINT>(width), static_cast<UINT>(height),
                             WICBitmapInterpolationModeFant),
          "scaler");
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
    Check(scaler->CopyPixels(nullptr, static_cast<UINT>(width) * 4, static_cast<UINT>(pixels.size() * 4),
                             reinterpret_cast<BYTE*>(pixels.data())),
          "pixels");
    pixels_ = std::move(pixels);
    width_ = width;
    height_ = height;
}

void TPNGObject::LoadFromMemory(const void* data, std::size_t size) {
    vx::PngPixels decoded;
    if (const char* why = vx::DecodePng(data, size, decoded)) throw EPNGError(std::string("picture decoding failed: ") + why);
    pixels_ = std::move(decoded.pixels);
    width_ = decoded.width;
    height_ = decoded.height;
}

void TPNGObject::LoadFromFile(const std::wstring& path) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) throw EPNGError("cannot open picture file");
    std::vector<char> data(GetFileSize(file, nullptr));
    DWORD read = 0;
    const BOOL ok = ReadFile(file, data.data(), static_cast<DWORD>(data.size()), &read, nullptr);
    CloseHandle(file);
    if (!ok || read != data.size()) throw EPNGError("cannot read picture file");
    LoadFromMemory(data.data(), data.size());
}

void TPNGObject::DrawOn(HDC dc, int x, int y) const {
    if (Empty()) return;
    DibSection source(width_, height_);
    std::copy(pixels_.begin(), pixels_.end(), source.Bits());
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    AlphaBlend(dc, x, y, width_, height_, source.Dc(), 0, 0, width_, height_, blend);
}
