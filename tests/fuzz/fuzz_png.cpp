// The PNG decoder over any bytes: DecodePng. The input is the file.
#include <cstddef>
#include <cstdint>

#include "FuzzCheck.h"
#include "base/PngDecoding.h"

using namespace vx;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    PngPixels picture;
    picture.width = -1;  // a refusal must leave it as it was
    const char* why = DecodePng(data, size, picture);
    if (why) {
        FUZZ_CHECK(*why != '\0');
        FUZZ_CHECK(picture.width == -1 && picture.height == 0 && picture.pixels.empty());
        return 0;
    }
    FUZZ_CHECK(picture.width > 0 && picture.height > 0);
    FUZZ_CHECK(static_cast<std::uint32_t>(picture.width) <= kPngLargestSide);
    FUZZ_CHECK(static_cast<std::uint32_t>(picture.height) <= kPngLargestSide);
    FUZZ_CHECK(picture.pixels.size() == static_cast<std::size_t>(picture.width) * picture.height);
    // Premultiplied: no colour channel above the alpha.
    for (const std::uint32_t pixel : picture.pixels) {
        const std::uint32_t alpha = pixel >> 24;
        FUZZ_CHECK((pixel >> 16 & 0xFF) <= alpha && (pixel >> 8 & 0xFF) <= alpha && (pixel & 0xFF) <= alpha);
    }
    return 0;
}
