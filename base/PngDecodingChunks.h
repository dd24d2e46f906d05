#pragma once
// The chunk walk of a PNG file: every chunk whole, and the chunks the
// decoder reads in the only order the format allows (IHDR first and once,
// PLTE and tRNS at most once and before the data, tRNS after PLTE, the IDAT
// chunks in one run, IEND last).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace vx::png {

inline std::uint32_t BigEndian32(const unsigned char* bytes) {
    return std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 | std::uint32_t{bytes[2]} << 8 | bytes[3];
}

struct Span {
    const unsigned char* data = nullptr;
    std::uint32_t size = 0;
};

struct ChunkLayout {
    Span header;                        // IHDR
    std::optional<Span> palette;        // PLTE
    std::optional<Span> transparency;   // tRNS
    std::vector<Span> data;             // the IDAT chunks in file order
    std::uint64_t dataBytes = 0;        // their sizes added up
};

// Walks `bytes` from the signature to IEND: nullptr when the file is whole
// and ordered, otherwise why not. Ancillary chunks other than tRNS are
// skipped; an unknown critical chunk is refused, as the format asks.
const char* ReadChunks(const unsigned char* bytes, std::size_t size, ChunkLayout& layout);

}  // namespace vx::png
