#pragma once
// The picture data of a PNG file turned into pixels, in three steps:
// inflating the IDAT chunks into rows (each its filter byte, then
// Format::stride bytes), undoing each row's filter in place, and converting
// the samples into premultiplied 0xAARRGGBB pixels.
#include <cstdint>
#include <vector>

#include "base/PngDecodingChunks.h"
#include "base/PngDecodingFormat.h"

namespace vx::png {

// Inflates `data` into exactly format.RowsSize() bytes. A picture that
// could not be filled from so few compressed bytes is refused before its
// rows are allocated. Throws std::bad_alloc.
const char* InflateRows(const std::vector<Span>& data, std::uint64_t dataBytes, const Format& format,
                        std::vector<unsigned char>& rows);

// Undoes the row filters in place: false on an unknown filter.
bool UnfilterRows(std::vector<unsigned char>& rows, const Format& format);

// Converts unfiltered rows into width * height pixels. Throws std::bad_alloc.
const char* ConvertRows(const std::vector<unsigned char>& rows, const Format& format, const Colours& colours,
                        std::vector<std::uint32_t>& pixels);

}  // namespace vx::png
