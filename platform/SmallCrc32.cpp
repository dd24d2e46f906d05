// zlib's crc32 made small, for the setup program only. zlib's own carries
// 12 KB of tables to run several bytes at a time; the setup program computes
// CRC-32 over its ~1 MB of pictures once per run, and its zlib streams carry
// Adler-32 (inflate calls crc32 only for gzip, which never occurs). Linked
// ahead of zlib, this definition is the one the program and inflate use, so
// zlib's crc32.o is not linked at all.
#include <zlib.h>

#include <array>
#include <cstdint>

namespace {
constexpr std::array<std::uint32_t, 256> MakeTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}
constexpr std::array<std::uint32_t, 256> kTable = MakeTable();
}  // namespace

extern "C" uLong ZEXPORT crc32(uLong crc, const Bytef* buf, uInt len) {
    if (!buf) return 0;
    std::uint32_t c = static_cast<std::uint32_t>(crc) ^ 0xFFFFFFFFu;
    for (uInt i = 0; i < len; ++i) c = kTable[(c ^ buf[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}
