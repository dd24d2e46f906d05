#include "base/PngDecodingChunks.h"

#include <cstring>

namespace vx::png {

namespace {

constexpr unsigned char kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::uint32_t kLargestChunk = 0x7FFFFFFF;  // the format's own bound on a length

constexpr std::uint32_t Name(const char (&text)[5]) {
    return std::uint32_t(text[0]) << 24 | std::uint32_t(text[1]) << 16 | std::uint32_t(text[2]) << 8 |
           std::uint32_t(text[3]);
}

bool IsLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// A chunk whose name starts with a capital letter is critical: a decoder
// that does not know it cannot show the picture right.
bool IsCritical(std::uint32_t name) { return (name >> 24 & 0x20) == 0; }

// Where a chunk may stand, from what came before it.
const char* OrderError(std::uint32_t name, const ChunkLayout& layout, bool first, bool dataEnded) {
    if (first) return name == Name("IHDR") ? nullptr : "the picture header is not the first chunk";
    const bool dataStarted = !layout.data.empty();
    switch (name) {
    case Name("IHDR"): return "repeated picture header";
    case Name("PLTE"):
        if (layout.palette) return "repeated picture palette";
        if (layout.transparency) return "picture palette after its transparency";
        return dataStarted ? "picture palette after the picture data" : nullptr;
    case Name("tRNS"):
        if (layout.transparency) return "repeated picture transparency";
        return dataStarted ? "picture transparency after the picture data" : nullptr;
    case Name("IDAT"): return dataEnded ? "picture data split by other chunks" : nullptr;
    default: return nullptr;
    }
}

}  // namespace

const char* ReadChunks(const unsigned char* bytes, std::size_t size, ChunkLayout& layout) {
    if (size < sizeof kSignature || std::memcmp(bytes, kSignature, sizeof kSignature) != 0) return "not a PNG picture";
    bool dataEnded = false;  // a chunk came after the IDAT run
    for (std::size_t at = sizeof kSignature;;) {
        if (size - at < 12) return "picture cut short";
        const std::uint32_t length = BigEndian32(bytes + at);
        const std::uint32_t name = BigEndian32(bytes + at + 4);
        if (length > kLargestChunk || length > size - at - 12) return "picture cut short";
        if (!IsLetter(bytes[at + 4]) || !IsLetter(bytes[at + 5]) || !IsLetter(bytes[at + 6]) || !IsLetter(bytes[at + 7]))
            return "damaged picture chunk";
        if (const char* why = OrderError(name, layout, at == sizeof kSignature, dataEnded)) return why;
        const Span chunk{bytes + at + 8, length};
        at += 12 + std::size_t{length};

        switch (name) {
        case Name("IHDR"): layout.header = chunk; break;
        case Name("PLTE"): layout.palette = chunk; break;
        case Name("tRNS"): layout.transparency = chunk; break;
        case Name("IDAT"):
            layout.data.push_back(chunk);
            layout.dataBytes += length;
            continue;
        case Name("IEND"): return layout.data.empty() ? "no picture data" : nullptr;
        default:
            if (IsCritical(name)) return "unknown critical chunk in the picture";
        }
        dataEnded = !layout.data.empty();
    }
}

}  // namespace vx::png
