#include "base/PngDecoding.h"

#include <zlib.h>

#include <cstring>

namespace vx {
namespace {

constexpr std::uint32_t kLargestSide = 16384;

std::uint32_t BigEndian32(const unsigned char* bytes) {
    return std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 | std::uint32_t{bytes[2]} << 8 | bytes[3];
}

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

unsigned Paeth(unsigned a, unsigned b, unsigned c) {
    const int p = static_cast<int>(a + b - c);
    const int pa = p > static_cast<int>(a) ? p - static_cast<int>(a) : static_cast<int>(a) - p;
    const int pb = p > static_cast<int>(b) ? p - static_cast<int>(b) : static_cast<int>(b) - p;
    const int pc = p > static_cast<int>(c) ? p - static_cast<int>(c) : static_cast<int>(c) - p;
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// Undoes each row's filter in place; a row is its filter byte, then `stride`
// bytes; `step` is the bytes of one pixel (at least 1).
bool Unfilter(unsigned char* rows, std::size_t stride, std::uint32_t height, std::size_t step) {
    const unsigned char* prior = nullptr;
    for (std::uint32_t y = 0; y < height; ++y) {
        unsigned char* row = rows + y * (stride + 1);
        const unsigned filter = *row++;
        if (filter > 4) return false;
        for (std::size_t i = 0; i < stride; ++i) {
            const unsigned a = i >= step ? row[i - step] : 0, b = prior ? prior[i] : 0;
            const unsigned c = prior && i >= step ? prior[i - step] : 0;
            const unsigned add = filter == 1 ? a : filter == 2 ? b : filter == 3 ? (a + b) / 2 : filter == 4 ? Paeth(a, b, c) : 0;
            row[i] = static_cast<unsigned char>(row[i] + add);
        }
        prior = row;
    }
    return true;
}

// Sample `index` of a row at `depth` bits, at full precision.
unsigned Sample(const unsigned char* row, std::size_t index, unsigned depth) {
    if (depth == 8) return row[index];
    if (depth == 16) return row[2 * index] << 8 | row[2 * index + 1];
    const std::size_t bit = index * depth;
    return row[bit / 8] >> (8 - depth - bit % 8) & ((1u << depth) - 1);
}

std::uint32_t Premultiplied(unsigned red, unsigned green, unsigned blue, unsigned alpha) {
    auto channel = [alpha](unsigned value) { return (value * alpha + 127) / 255; };
    return alpha << 24 | channel(red) << 16 | channel(green) << 8 | channel(blue);
}

}  // namespace

const char* DecodePng(const void* data, std::size_t size, PngPixels& out) {
    static constexpr unsigned char kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    const auto* bytes = static_cast<const unsigned char*>(data);
    if (size < sizeof kSignature || std::memcmp(bytes, kSignature, sizeof kSignature) != 0) return "not a PNG picture";

    std::uint32_t width = 0, height = 0;
    unsigned depth = 0, type = 0, channels = 0;
    std::size_t stride = 0;
    unsigned char palette[256][3] = {};
    unsigned paletteSize = 0;
    unsigned char alphaOf[256];  // by palette index
    std::memset(alphaOf, 255, sizeof alphaOf);
    int keyed = 0;  // grey or colour types: samples of the one transparent colour
    unsigned key[3] = {};
    std::vector<unsigned char> rows;
    Inflater inflater;
    z_stream& stream = inflater.Stream();
    bool ended = false;

    for (std::size_t at = sizeof kSignature; !ended;) {
        if (size - at < 12) return "picture cut short";
        const std::uint32_t length = BigEndian32(bytes + at);
        if (length > size - at - 12) return "picture cut short";
        const unsigned char* chunk = bytes + at + 8;
        const std::uint32_t name = BigEndian32(bytes + at + 4);
        at += 12 + length;
        if (name == 0x49484452) {  // IHDR
            if (length < 13) return "damaged picture header";
            width = BigEndian32(chunk);
            height = BigEndian32(chunk + 4);
            depth = chunk[8];
            type = chunk[9];
            static constexpr unsigned kChannels[] = {1, 0, 3, 1, 2, 0, 4};
            channels = type < 7 ? kChannels[type] : 0;
            const bool depthFits = depth == 8 || (depth == 16 && type != 3) ||
                                   ((depth == 1 || depth == 2 || depth == 4) && (type == 0 || type == 3));
            if (channels == 0 || !depthFits || chunk[10] != 0 || chunk[11] != 0) return "unknown picture format";
            if (chunk[12] != 0) return "interlaced pictures are not supported";
            if (width == 0 || height == 0 || width > kLargestSide || height > kLargestSide)
                return "impossible picture size";
            stride = (std::size_t{width} * channels * depth + 7) / 8;
        } else if (width == 0) {
            return "damaged picture header";
        } else if (name == 0x504C5445) {  // PLTE
            paletteSize = length / 3 > 256 ? 256 : length / 3;
            std::memcpy(palette, chunk, paletteSize * 3);
        } else if (name == 0x74524E53) {  // tRNS
            if (type == 3) {
                std::memcpy(alphaOf, chunk, length > 256 ? 256 : length);
            } else if ((type == 0 || type == 2) && length >= channels * 2u) {
                keyed = 1;
                for (unsigned c = 0; c < channels && c < 3; ++c) key[c] = chunk[2 * c] << 8 | chunk[2 * c + 1];
            }
        } else if (name == 0x49444154) {  // IDAT
            if (!inflater.Ok()) return "out of memory";
            if (rows.empty()) {
                rows.resize((stride + 1) * height);
                stream.next_out = rows.data();
                stream.avail_out = static_cast<uInt>(rows.size());
            }
            stream.next_in = const_cast<unsigned char*>(chunk);
            stream.avail_in = length;
            const int result = inflate(&stream, Z_NO_FLUSH);
            if (result == Z_STREAM_END) {
                if (stream.avail_out != 0) return "picture data cut short";
                ended = true;
            } else if (result != Z_OK && !(result == Z_BUF_ERROR && stream.avail_in == 0 && stream.avail_out != 0)) {
                return "damaged picture data";
            }
        } else if (name == 0x49454E44) {  // IEND
            return "picture data cut short";
        }
    }

    const std::size_t step = (channels * depth + 7) / 8;
    if (!Unfilter(rows.data(), stride, height, step)) return "damaged picture data";

    std::vector<std::uint32_t> pixels(std::size_t{width} * height);
    const unsigned largest = (1u << depth) - 1;  // depth 16: compared at full precision, shown by the high byte
    for (std::uint32_t y = 0; y < height; ++y) {
        const unsigned char* row = rows.data() + y * (stride + 1) + 1;
        for (std::uint32_t x = 0; x < width; ++x) {
            unsigned sample[4];
            bool transparent = keyed;
            for (unsigned c = 0; c < channels; ++c) {
                sample[c] = Sample(row, std::size_t{x} * channels + c, depth);
                if (c < 3) transparent = transparent && sample[c] == key[c];
                sample[c] = depth == 16 ? sample[c] >> 8 : depth < 8 && type != 3 ? sample[c] * 255 / largest : sample[c];
            }
            unsigned red = sample[0], green = sample[0], blue = sample[0], alpha = transparent ? 0 : 255;
            if (type == 3) {
                if (sample[0] >= paletteSize) return "damaged picture palette";
                red = palette[sample[0]][0];
                green = palette[sample[0]][1];
                blue = palette[sample[0]][2];
                alpha = alphaOf[sample[0]];
            } else if (type == 2 || type == 6) {
                green = sample[1];
                blue = sample[2];
            }
            if (type == 4 || type == 6) alpha = sample[channels - 1];
            pixels[std::size_t{y} * width + x] = Premultiplied(red, green, blue, alpha);
        }
    }
    out.width = static_cast<int>(width);
    out.height = static_cast<int>(height);
    out.pixels = std::move(pixels);
    return nullptr;
}

}  // namespace vx
