// The pictures the program embeds against the renders in resources/art: a
// page packed as its difference from the welcome page comes back whole, at
// every scale a picture is made for; and the program's own PNG decoding
// against the system's (WIC), on every embedded picture.
#include <gtest/gtest.h>
#include <wincodec.h>

#include <string>
#include <vector>

#include "platform/win/Handles.h"
#include "platform/win/Resources.h"
#include "skin/Artwork.h"

namespace {

// `png` decoded by WIC into premultiplied 32-bit pixels, as the program
// decoded its pictures before it had its own decoder.
std::vector<std::uint32_t> DecodedBySystem(std::string_view png, UINT& width, UINT& height) {
    vx::win::ComPtr<IWICImagingFactory> factory;
    EXPECT_HRESULT_SUCCEEDED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                              IID_IWICImagingFactory, factory.put_void()));
    vx::win::ComPtr<IWICStream> stream;
    EXPECT_HRESULT_SUCCEEDED(factory->CreateStream(stream.put()));
    EXPECT_HRESULT_SUCCEEDED(stream->InitializeFromMemory(
        reinterpret_cast<BYTE*>(const_cast<char*>(png.data())), static_cast<DWORD>(png.size())));
    vx::win::ComPtr<IWICBitmapDecoder> decoder;
    EXPECT_HRESULT_SUCCEEDED(
        factory->CreateDecoderFromStream(stream.get(), nullptr, WICDecodeMetadataCacheOnDemand, decoder.put()));
    vx::win::ComPtr<IWICBitmapFrameDecode> frame;
    EXPECT_HRESULT_SUCCEEDED(decoder->GetFrame(0, frame.put()));
    vx::win::ComPtr<IWICFormatConverter> converter;
    EXPECT_HRESULT_SUCCEEDED(factory->CreateFormatConverter(converter.put()));
    EXPECT_HRESULT_SUCCEEDED(converter->Initialize(frame.get(), GUID_WICPixelFormat32bppPBGRA,
                                                   WICBitmapDitherTypeNone, nullptr, 0.0, WICBitmapPaletteTypeCustom));
    EXPECT_HRESULT_SUCCEEDED(converter->GetSize(&width, &height));
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
    EXPECT_HRESULT_SUCCEEDED(converter->CopyPixels(nullptr, width * 4, static_cast<UINT>(pixels.size() * 4),
                                                   reinterpret_cast<BYTE*>(pixels.data())));
    return pixels;
}

TEST(Artwork, EveryEmbeddedPictureDecodesAsTheSystemDecodesIt) {
    ASSERT_HRESULT_SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    const std::vector<std::wstring> names = vx::win::ResourceNames();
    ASSERT_GE(names.size(), 100u);
    for (const std::wstring& name : names) {
        SCOPED_TRACE(std::string(name.begin(), name.end()));
        const std::string_view png = vx::win::ResourceData(name.c_str());
        TPNGObject ours;
        ours.LoadFromMemory(png.data(), png.size());
        UINT width = 0, height = 0;
        const std::vector<std::uint32_t> system = DecodedBySystem(png, width, height);
        ASSERT_EQ(ours.Width(), static_cast<int>(width));
        ASSERT_EQ(ours.Height(), static_cast<int>(height));
        int differing = 0;
        for (UINT y = 0; y < height; ++y)
            for (UINT x = 0; x < width; ++x)
                if (ours.Pixel(static_cast<int>(x), static_cast<int>(y)) != system[y * width + x]) ++differing;
        EXPECT_EQ(differing, 0);
    }
    CoUninitialize();
}

TEST(Artwork, EveryPageIsThePictureRenderedForItsScale) {
    const struct {
        int dpi;
        const wchar_t* suffix;
    } scales[] = {{96, L""}, {120, L"_125"}, {144, L"_150"}, {192, L"_200"}};
    const struct {
        const wchar_t* resource;
        const wchar_t* file;
    } pages[] = {{L"BG_WELCOME", L"bg_welcome"},
                 {L"BG_OPTIONS", L"bg_options"},
                 {L"BG_PROGRESS", L"bg_progress"},
                 {L"BG_FINISH", L"bg_finish"}};
    for (const auto& scale : scales)
        for (const auto& page : pages) {
            SCOPED_TRACE(std::to_string(scale.dpi) + " DPI, page " + std::to_string(&page - pages));
            TPNGObject embedded, rendered;
            LoadPicture(embedded, page.resource, scale.dpi);
            rendered.LoadFromFile(std::wstring(VX_ART_WINE) + L"\\" + page.file + scale.suffix + L".png");
            ASSERT_FALSE(rendered.Empty());
            ASSERT_EQ(embedded.Width(), rendered.Width());
            ASSERT_EQ(embedded.Height(), rendered.Height());
            int differing = 0;
            for (int y = 0; y < rendered.Height(); ++y)
                for (int x = 0; x < rendered.Width(); ++x)
                    if (embedded.Pixel(x, y) != rendered.Pixel(x, y)) ++differing;
            EXPECT_EQ(differing, 0);
        }
}

}  // namespace
