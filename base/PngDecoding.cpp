#include "base/PngDecoding.h"

#include <new>
#include <stdexcept>

#include "base/PngDecodingChunks.h"
#include "base/PngDecodingFormat.h"
#include "base/PngDecodingRows.h"

namespace vx {

namespace {

const char* Decode(const unsigned char* bytes, std::size_t size, PngPixels& out) {
    png::ChunkLayout layout;
    if (const char* why = png::ReadChunks(bytes, size, layout)) return why;
    png::Format format;
    if (const char* why = png::ReadFormat(layout.header, format)) return why;
    png::Colours colours;
    if (const char* why = png::ReadColours(format, layout, colours)) return why;

    std::vector<unsigned char> rows;
    if (const char* why = png::InflateRows(layout.data, layout.dataBytes, format, rows)) return why;
    if (!png::UnfilterRows(rows, format)) return "damaged picture data";
    std::vector<std::uint32_t> pixels;
    if (const char* why = png::ConvertRows(rows, format, colours, pixels)) return why;

    out.width = static_cast<int>(format.width);
    out.height = static_cast<int>(format.height);
    out.pixels = std::move(pixels);
    return nullptr;
}

}  // namespace

const char* DecodePng(const void* data, std::size_t size, PngPixels& out) noexcept {
    try {
        return Decode(static_cast<const unsigned char*>(data), size, out);
    } catch (const std::bad_alloc&) {
        return "out of memory";
    } catch (const std::length_error&) {
        return "out of memory";
    }
}

}  // namespace vx
