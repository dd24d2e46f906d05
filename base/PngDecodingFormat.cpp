#include "base/PngDecodingFormat.h"

#include <cstring>

#include "base/PngDecoding.h"

namespace vx::png {

namespace {

bool DepthFits(unsigned depth, unsigned type) {
    switch (depth) {
    case 1:
    case 2:
    case 4: return type == kGrey || type == kPalette;
    case 8: return true;
    case 16: return type != kPalette;
    default: return false;
    }
}

}  // namespace

const char* ReadFormat(const Span& header, Format& format) {
    if (header.size != 13) return "damaged picture header";
    const unsigned char* field = header.data;
    format.width = BigEndian32(field);
    format.height = BigEndian32(field + 4);
    format.depth = field[8];
    static constexpr unsigned kChannels[] = {1, 0, 3, 1, 2, 0, 4};
    const unsigned type = field[9];
    format.channels = type < 7 ? kChannels[type] : 0;
    if (format.channels == 0 || !DepthFits(format.depth, type) || field[10] != 0 || field[11] != 0)
        return "unknown picture format";
    if (field[12] != 0) return "interlaced pictures are not supported";
    format.type = static_cast<ColourType>(type);
    if (format.width == 0 || format.height == 0) return "impossible picture size";
    if (format.width > kPngLargestSide || format.height > kPngLargestSide ||
        std::uint64_t{format.width} * format.height > kPngLargestPixelCount)
        return "picture larger than the decoder takes";
    const std::size_t bits = std::size_t{format.channels} * format.depth;
    format.stride = (format.width * bits + 7) / 8;
    format.step = (bits + 7) / 8;
    return nullptr;
}

const char* ReadColours(const Format& format, const ChunkLayout& layout, Colours& colours) {
    std::memset(colours.alphaOf, 255, sizeof colours.alphaOf);
    if (format.type == kPalette) {
        if (!layout.palette) return "palette picture without palette";
        const Span& palette = *layout.palette;
        if (palette.size == 0 || palette.size % 3 != 0 || palette.size > 3 * 256) return "damaged picture palette";
        colours.paletteSize = palette.size / 3;
        std::memcpy(colours.palette, palette.data, palette.size);
    }
    if (!layout.transparency) return nullptr;
    const Span& transparency = *layout.transparency;
    switch (format.type) {
    case kPalette:
        if (transparency.size > colours.paletteSize) return "damaged picture transparency";
        std::memcpy(colours.alphaOf, transparency.data, transparency.size);
        return nullptr;
    case kGrey:
    case kColour:
        if (transparency.size != 2 * format.channels) return "damaged picture transparency";
        colours.keyed = true;
        for (unsigned c = 0; c < format.channels; ++c)
            colours.key[c] = unsigned{transparency.data[2 * c]} << 8 | transparency.data[2 * c + 1];
        return nullptr;
    default:
        return "picture transparency beside an alpha channel";
    }
}

}  // namespace vx::png
