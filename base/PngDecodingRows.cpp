#include "base/PngDecodingRows.h"

#include <zlib.h>

#include <cstdlib>

namespace vx::png {

namespace {

// Deflate gives at most 1032 bytes for one compressed byte (a 258-byte
// match coded in two bits); with a margin for a tiny stream's headers.
constexpr std::uint64_t kLargestInflation = 1032;
constexpr std::uint64_t kStreamOverhead = 64;

class Inflater {
public:
    Inflater() { ok_ = inflateInit(&stream_) == Z_OK; }
    ~Inflater() {
        if (ok_) inflateEnd(&stream_);
    }
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;
    bool Ok() const { return ok_; }
    z_stream& Stream() { return stream_; }

private:
    z_stream stream_{};
    bool ok_;
};

// The predictor of the three neighbours nearest to a + b - c, in the
// format's order of ties; the differences taken directly keep it branch-free.
inline unsigned Paeth(int a, int b, int c) {
    const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
    return static_cast<unsigned>(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

// One row: `prior` is the row above, unfiltered (zeros above the first).
bool UnfilterRow(unsigned filter, unsigned char* row, const unsigned char* prior, std::size_t stride,
                 std::size_t step) {
    switch (filter) {
    case 0: return true;
    case 1:
        for (std::size_t i = step; i < stride; ++i) row[i] = static_cast<unsigned char>(row[i] + row[i - step]);
        return true;
    case 2:
        for (std::size_t i = 0; i < stride; ++i) row[i] = static_cast<unsigned char>(row[i] + prior[i]);
        return true;
    case 3:
        for (std::size_t i = 0; i < step && i < stride; ++i) row[i] = static_cast<unsigned char>(row[i] + prior[i] / 2);
        for (std::size_t i = step; i < stride; ++i)
            row[i] = static_cast<unsigned char>(row[i] + (row[i - step] + prior[i]) / 2);
        return true;
    case 4:
        for (std::size_t i = 0; i < step && i < stride; ++i) row[i] = static_cast<unsigned char>(row[i] + prior[i]);
        for (std::size_t i = step; i < stride; ++i)
            row[i] = static_cast<unsigned char>(row[i] + Paeth(row[i - step], prior[i], prior[i - step]));
        return true;
    default: return false;
    }
}

std::uint32_t Premultiplied(unsigned red, unsigned green, unsigned blue, unsigned alpha) {
    auto channel = [alpha](unsigned value) { return (value * alpha + 127) / 255; };
    return alpha << 24 | channel(red) << 16 | channel(green) << 8 | channel(blue);
}

// Sample `index` of a row at `depth` bits, at full precision.
unsigned Sample(const unsigned char* row, std::size_t index, unsigned depth) {
    if (depth == 8) return row[index];
    if (depth == 16) return row[2 * index] << 8 | row[2 * index + 1];
    const std::size_t bit = index * depth;
    return row[bit / 8] >> (8 - depth - bit % 8) & ((1u << depth) - 1);
}

// Every format but the ones with a faster path below; false on a palette
// index beyond the palette.
bool ConvertAnyRow(const unsigned char* row, const Format& format, const Colours& colours, std::uint32_t* out) {
    const unsigned depth = format.depth, channels = format.channels, type = format.type;
    const unsigned largest = (1u << depth) - 1;  // depth 16: compared at full precision, shown by the high byte
    for (std::uint32_t x = 0; x < format.width; ++x) {
        unsigned sample[4];
        bool transparent = colours.keyed;
        for (unsigned c = 0; c < channels; ++c) {
            sample[c] = Sample(row, std::size_t{x} * channels + c, depth);
            if (c < 3) transparent = transparent && sample[c] == colours.key[c];
            sample[c] = depth == 16 ? sample[c] >> 8 : depth < 8 && type != kPalette ? sample[c] * 255 / largest : sample[c];
        }
        unsigned red = sample[0], green = sample[0], blue = sample[0], alpha = transparent ? 0 : 255;
        if (type == kPalette) {
            if (sample[0] >= colours.paletteSize) return false;
            red = colours.palette[sample[0]][0];
            green = colours.palette[sample[0]][1];
            blue = colours.palette[sample[0]][2];
            alpha = colours.alphaOf[sample[0]];
        } else if (type == kColour || type == kColourAlpha) {
            green = sample[1];
            blue = sample[2];
        }
        if (type == kGreyAlpha || type == kColourAlpha) alpha = sample[channels - 1];
        out[x] = Premultiplied(red, green, blue, alpha);
    }
    return true;
}

// The wizard's art is 8-bit RGBA, RGB or palette: those go straight.
void ConvertColourAlpha8(const unsigned char* row, std::uint32_t width, std::uint32_t* out) {
    for (std::uint32_t x = 0; x < width; ++x, row += 4) out[x] = Premultiplied(row[0], row[1], row[2], row[3]);
}

void ConvertColour8(const unsigned char* row, std::uint32_t width, std::uint32_t* out) {
    for (std::uint32_t x = 0; x < width; ++x, row += 3)
        out[x] = 0xFF000000u | std::uint32_t{row[0]} << 16 | std::uint32_t{row[1]} << 8 | row[2];
}

bool ConvertPalette8(const unsigned char* row, std::uint32_t width, const std::uint32_t* colourOf, unsigned paletteSize,
                     std::uint32_t* out) {
    for (std::uint32_t x = 0; x < width; ++x) {
        if (row[x] >= paletteSize) return false;
        out[x] = colourOf[row[x]];
    }
    return true;
}

}  // namespace

const char* InflateRows(const std::vector<Span>& data, std::uint64_t dataBytes, const Format& format,
                        std::vector<unsigned char>& rows) {
    const std::size_t size = format.RowsSize();
    if (size / kLargestInflation > dataBytes + kStreamOverhead) return "picture data cut short";
    Inflater inflater;
    if (!inflater.Ok()) return "out of memory";
    rows.resize(size);
    z_stream& stream = inflater.Stream();
    stream.next_out = rows.data();
    stream.avail_out = static_cast<uInt>(size);
    for (std::size_t i = 0; i < data.size(); ++i) {
        stream.next_in = const_cast<unsigned char*>(data[i].data);
        stream.avail_in = data[i].size;
        const int result = inflate(&stream, Z_NO_FLUSH);
        if (result == Z_STREAM_END) {
            if (stream.avail_out != 0) return "picture data cut short";
            return stream.avail_in == 0 ? nullptr : "damaged picture data";
        }
        // Input left over means the rows are full before the stream ends
        // (the stream's checksum alone may still come in the next chunk).
        if ((result != Z_OK && result != Z_BUF_ERROR) || stream.avail_in != 0) return "damaged picture data";
    }
    return "picture data cut short";
}

bool UnfilterRows(std::vector<unsigned char>& rows, const Format& format) {
    const std::vector<unsigned char> zeros(format.stride);
    const unsigned char* prior = zeros.data();
    for (std::uint32_t y = 0; y < format.height; ++y) {
        unsigned char* row = rows.data() + y * (format.stride + 1);
        if (!UnfilterRow(row[0], row + 1, prior, format.stride, format.step)) return false;
        prior = row + 1;
    }
    return true;
}

const char* ConvertRows(const std::vector<unsigned char>& rows, const Format& format, const Colours& colours,
                        std::vector<std::uint32_t>& pixels) {
    pixels.resize(std::size_t{format.width} * format.height);
    std::uint32_t colourOf[256];
    for (unsigned i = 0; i < colours.paletteSize; ++i)
        colourOf[i] = Premultiplied(colours.palette[i][0], colours.palette[i][1], colours.palette[i][2], colours.alphaOf[i]);
    const bool eightBits = format.depth == 8;
    for (std::uint32_t y = 0; y < format.height; ++y) {
        const unsigned char* row = rows.data() + y * (format.stride + 1) + 1;
        std::uint32_t* out = pixels.data() + std::size_t{y} * format.width;
        bool ok = true;
        if (eightBits && format.type == kColourAlpha)
            ConvertColourAlpha8(row, format.width, out);
        else if (eightBits && format.type == kColour && !colours.keyed)
            ConvertColour8(row, format.width, out);
        else if (eightBits && format.type == kPalette)
            ok = ConvertPalette8(row, format.width, colourOf, colours.paletteSize, out);
        else
            ok = ConvertAnyRow(row, format, colours, out);
        if (!ok) return "damaged picture palette";
    }
    return nullptr;
}

}  // namespace vx::png
