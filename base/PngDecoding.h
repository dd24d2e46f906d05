#pragma once
// PNG pictures decoded over zlib into 32-bit premultiplied pixels: every
// colour type and bit depth, not interlaced. Portable; the wizard's
// pictures are decoded here instead of through the system's codecs, whose
// loading cost more than the decoding itself.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vx {

struct PngPixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;  // premultiplied 0xAARRGGBB, row after row
};

// Decodes `data` into `out`: nullptr when it did, otherwise why it could not
// (out is then unchanged).
const char* DecodePng(const void* data, std::size_t size, PngPixels& out);

}  // namespace vx
