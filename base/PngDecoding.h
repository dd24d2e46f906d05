#pragma once
// PNG pictures decoded over zlib into 32-bit premultiplied pixels: every
// colour type and bit depth, not interlaced. Portable; the wizard's
// pictures are decoded here instead of through the system's codecs, whose
// loading cost more than the decoding itself.
//
// The decoder runs in an elevated program, so it takes only what it can
// check: a whole file whose chunks stand in the format's order (one header,
// first), pictures of at most kPngLargestSide pixels a side and
// kPngLargestPixelCount pixels (the wizard's largest is 1182 x 782), and no
// more picture data than the compressed bytes can hold. These are checked
// before anything is allocated for the picture. Every other fault, out of
// memory included, comes back as the decoder's own error.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vx {

inline constexpr std::uint32_t kPngLargestSide = 16384;
inline constexpr std::uint64_t kPngLargestPixelCount = std::uint64_t{64} << 20;  // 256 MiB of pixels

struct PngPixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;  // premultiplied 0xAARRGGBB, row after row
};

// Decodes `data` into `out`: nullptr when it did, otherwise why it could not
// (out is then unchanged). Never throws.
const char* DecodePng(const void* data, std::size_t size, PngPixels& out) noexcept;

}  // namespace vx
