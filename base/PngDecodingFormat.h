#pragma once
// What the header and the colour chunks of a PNG file say, checked: the
// pixel format, the size (within the decoder's limits, before anything is
// allocated for the picture) and the palette or transparent colour.
#include <cstddef>
#include <cstdint>

#include "base/PngDecodingChunks.h"

namespace vx::png {

enum ColourType : unsigned { kGrey = 0, kColour = 2, kPalette = 3, kGreyAlpha = 4, kColourAlpha = 6 };

struct Format {
    std::uint32_t width = 0, height = 0;
    unsigned depth = 0;        // bits per sample: 1, 2, 4, 8 or 16
    ColourType type = kGrey;
    unsigned channels = 0;     // samples per pixel
    std::size_t stride = 0;    // bytes of a row, without its filter byte
    std::size_t step = 0;      // bytes of a pixel, at least 1 (what filters look back by)

    // Bytes of the inflated data: every row with its filter byte.
    std::size_t RowsSize() const { return (stride + 1) * height; }
};

struct Colours {
    unsigned char palette[256][3] = {};
    unsigned paletteSize = 0;
    unsigned char alphaOf[256];  // by palette index
    bool keyed = false;          // grey or colour: samples of the one transparent colour
    unsigned key[3] = {};
};

// Reads IHDR into `format`: nullptr when the decoder can show such a picture.
const char* ReadFormat(const Span& header, Format& format);

// Reads PLTE and tRNS for a picture of `format`.
const char* ReadColours(const Format& format, const ChunkLayout& layout, Colours& colours);

}  // namespace vx::png
