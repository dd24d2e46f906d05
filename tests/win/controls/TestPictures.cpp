#include "TestPictures.h"

#include <wincodec.h>

#include <stdexcept>

#include "platform/win/Handles.h"

namespace {
void Check(HRESULT result, const char* what) {
    if (FAILED(result)) throw std::runtime_error(std::string("PNG encoding failed: ") + what);
}
}  // namespace

std::vector<unsigned char> EncodePng(int width, int height, const PixelFunction& pixel) {
    std::vector<std::uint32_t> pixels(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) pixels[static_cast<size_t>(y) * width + x] = pixel(x, y);

    vx::win::ComPtr<IWICImagingFactory> factory;
    Check(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                           reinterpret_cast<void**>(factory.put())),
          "factory");
    vx::win::ComPtr<IStream> stream;
    Check(CreateStreamOnHGlobal(nullptr, TRUE, stream.put()), "stream");
    vx::win::ComPtr<IWICBitmapEncoder> encoder;
    Check(factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, encoder.put()), "encoder");
    Check(encoder->Initialize(stream.get(), WICBitmapEncoderNoCache), "initialise");
    vx::win::ComPtr<IWICBitmapFrameEncode> frame;
    Check(encoder->CreateNewFrame(frame.put(), nullptr), "frame");
    Check(frame->Initialize(nullptr), "frame initialise");
    Check(frame->SetSize(width, height), "size");
    WICPixelFormatGUID format = GUID_WICPixelFormat32bppBGRA;
    Check(frame->SetPixelFormat(&format), "format");
    if (format != GUID_WICPixelFormat32bppBGRA) throw std::runtime_error("PNG encoder refuses 32-bit BGRA");
    Check(frame->WritePixels(height, width * 4, static_cast<UINT>(pixels.size() * 4),
                             reinterpret_cast<BYTE*>(pixels.data())),
          "pixels");
    Check(frame->Commit(), "commit frame");
    Check(encoder->Commit(), "commit");

    HGLOBAL memory = nullptr;
    Check(GetHGlobalFromStream(stream.get(), &memory), "memory");
    STATSTG stat{};
    Check(stream->Stat(&stat, STATFLAG_NONAME), "stat");
    const auto* bytes = static_cast<const unsigned char*>(GlobalLock(memory));
    std::vector<unsigned char> png(bytes, bytes + stat.cbSize.QuadPart);
    GlobalUnlock(memory);
    return png;
}

void MakePicture(TPNGObject& picture, int width, int height, const PixelFunction& pixel) {
    const std::vector<unsigned char> png = EncodePng(width, height, pixel);
    picture.LoadFromMemory(png.data(), png.size());
}

void MakeSolid(TPNGObject& picture, int width, int height, std::uint32_t argb) {
    MakePicture(picture, width, height, [argb](int, int) { return argb; });
}
