// PNG decoding over zlib: every colour type and bit depth, every row
// filter, data split over chunks, and the pictures it must refuse.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/PngDecoding.h"

namespace {

using Bytes = std::vector<unsigned char>;

void Put32(Bytes& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<unsigned char>(value >> shift));
}

void PutChunk(Bytes& out, const char* type, const Bytes& data) {
    Put32(out, static_cast<std::uint32_t>(data.size()));
    Bytes named(type, type + 4);
    named.insert(named.end(), data.begin(), data.end());
    out.insert(out.end(), named.begin(), named.end());
    Put32(out, static_cast<std::uint32_t>(crc32(0, named.data(), static_cast<uInt>(named.size()))));
}

Bytes Deflated(const Bytes& raw) {
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    Bytes packed(size);
    EXPECT_EQ(compress(packed.data(), &size, raw.data(), static_cast<uLong>(raw.size())), Z_OK);
    packed.resize(size);
    return packed;
}

struct Header {
    std::uint32_t width, height;
    unsigned char depth, type, interlace = 0;
};

// A PNG file: signature, IHDR, the extra chunks (PLTE, tRNS), the rows
// (each with its filter byte) deflated into IDAT chunks of `idatSize` bytes,
// IEND.
Bytes Png(const Header& header, const Bytes& rows, const std::vector<std::pair<const char*, Bytes>>& extra = {},
          std::size_t idatSize = 1 << 20) {
    Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes ihdr;
    Put32(ihdr, header.width);
    Put32(ihdr, header.height);
    ihdr.insert(ihdr.end(), {header.depth, header.type, 0, 0, header.interlace});
    PutChunk(out, "IHDR", ihdr);
    for (const auto& [type, data] : extra) PutChunk(out, type, data);
    const Bytes packed = Deflated(rows);
    for (std::size_t at = 0; at < packed.size(); at += idatSize)
        PutChunk(out, "IDAT", Bytes(packed.begin() + at, packed.begin() + std::min(packed.size(), at + idatSize)));
    PutChunk(out, "IEND", {});
    return out;
}

std::vector<std::uint32_t> Decoded(const Bytes& png, int width, int height) {
    vx::PngPixels picture;
    const char* why = vx::DecodePng(png.data(), png.size(), picture);
    EXPECT_EQ(why, nullptr) << why;
    EXPECT_EQ(picture.width, width);
    EXPECT_EQ(picture.height, height);
    return picture.pixels;
}

TEST(PngDecoding, EveryColourTypeAndDepthGivesPremultipliedPixels) {
    using Pixels = std::vector<std::uint32_t>;
    const Bytes palette = {10, 20, 30, 200, 100, 0, 255, 255, 255};
    const struct {
        const char* what;
        Header header;
        Bytes rows;  // filter byte 0 before each row
        std::vector<std::pair<const char*, Bytes>> extra;
        Pixels expected;
    } cases[] = {
        {"RGB 8", {2, 1, 8, 2}, {0, 255, 0, 0, 1, 2, 3}, {}, {0xFFFF0000, 0xFF010203}},
        {"RGBA 8, alpha multiplied in, rounded",
         {4, 1, 8, 6},
         {0, 255, 255, 255, 128, 1, 2, 3, 0, 255, 128, 0, 255, 200, 100, 50, 1},
         {},
         {0x80808080, 0x00000000, 0xFFFF8000, 0x01010000}},
        {"grey 1, across a byte", {9, 1, 1, 0}, {0, 0b10100000, 0b10000000}, {},
         {0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF, 0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000, 0xFFFFFFFF}},
        {"grey 2, stretched to 8", {4, 1, 2, 0}, {0, 0b00011011}, {}, {0xFF000000, 0xFF555555, 0xFFAAAAAA, 0xFFFFFFFF}},
        {"grey 4", {2, 1, 4, 0}, {0, 0x1F}, {}, {0xFF111111, 0xFFFFFFFF}},
        {"grey 8, one grey transparent", {2, 1, 8, 0}, {0, 7, 8}, {{"tRNS", {0, 7}}}, {0x00000000, 0xFF080808}},
        {"grey and alpha 8", {1, 1, 8, 4}, {0, 200, 51}, {}, {0x33282828}},
        {"palette 8, alpha for the first entries only", {3, 1, 8, 3}, {0, 0, 1, 2}, {{"PLTE", palette}, {"tRNS", {0, 128}}},
         {0x00000000, 0x80643200, 0xFFFFFFFF}},
        {"palette 4", {3, 1, 4, 3}, {0, 0x21, 0x00}, {{"PLTE", palette}}, {0xFFFFFFFF, 0xFFC86400, 0xFF0A141E}},
        {"RGB 16, shown by the high bytes, keyed at full precision",
         {2, 1, 16, 2},
         {0, 1, 2, 3, 4, 5, 6, 1, 2, 3, 4, 5, 7},
         {{"tRNS", {1, 2, 3, 4, 5, 6}}},
         {0x00000000, 0xFF010305}},
        {"grey and alpha 16", {1, 1, 16, 4}, {0, 255, 0, 255, 255}, {}, {0xFFFFFFFF}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        EXPECT_EQ(Decoded(Png(test.header, test.rows, test.extra), static_cast<int>(test.header.width), 1),
                  test.expected);
    }
}

// Each row of `raw` (stride bytes, no filter byte) filtered as `filters`
// says, row after row, the way an encoder does it.
Bytes Filtered(const Bytes& raw, std::size_t stride, std::size_t step, const std::vector<unsigned char>& filters) {
    Bytes rows;
    for (std::size_t y = 0; y * stride < raw.size(); ++y) {
        const unsigned char filter = filters[y % filters.size()];
        rows.push_back(filter);
        for (std::size_t i = 0; i < stride; ++i) {
            const int a = i >= step ? raw[y * stride + i - step] : 0, b = y ? raw[(y - 1) * stride + i] : 0;
            const int c = y && i >= step ? raw[(y - 1) * stride + i - step] : 0;
            const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
            const int predicted[] = {0, a, b, (a + b) / 2, pa <= pb && pa <= pc ? a : pb <= pc ? b : c};
            rows.push_back(static_cast<unsigned char>(raw[y * stride + i] - predicted[filter]));
        }
    }
    return rows;
}

TEST(PngDecoding, EveryRowFilterAndAnySplitOfTheDataGiveTheSamePicture) {
    const std::uint32_t width = 7, height = 6;
    Bytes raw(width * height * 4);
    std::uint32_t seed = 12345;
    for (unsigned char& byte : raw) byte = static_cast<unsigned char>((seed = seed * 1103515245 + 12345) >> 16);
    const std::vector<std::uint32_t> plain = Decoded(Png({width, height, 8, 6}, Filtered(raw, width * 4, 4, {0})), 7, 6);
    const std::vector<std::vector<unsigned char>> filterings = {{1}, {2}, {3}, {4}, {4, 3, 2, 1, 0}};
    for (const auto& filters : filterings) {
        SCOPED_TRACE("filters from " + std::to_string(filters[0]) + ", " + std::to_string(filters.size()) + " kinds");
        EXPECT_EQ(Decoded(Png({width, height, 8, 6}, Filtered(raw, width * 4, 4, filters)), 7, 6), plain);
    }
    for (const std::size_t idatSize : {1, 3, 64}) {
        SCOPED_TRACE("IDAT chunks of " + std::to_string(idatSize) + " bytes");
        EXPECT_EQ(Decoded(Png({width, height, 8, 6}, Filtered(raw, width * 4, 4, {4, 1}), {}, idatSize), 7, 6),
                  Decoded(Png({width, height, 8, 6}, Filtered(raw, width * 4, 4, {4, 1})), 7, 6));
    }
    // Sub and Paeth on a 1-bit row step by one byte.
    const Bytes bits = {0xA5, 0x3C, 0x0F, 0xF0};
    EXPECT_EQ(Decoded(Png({16, 2, 1, 0}, Filtered(bits, 2, 1, {1, 4})), 16, 2),
              Decoded(Png({16, 2, 1, 0}, Filtered(bits, 2, 1, {0})), 16, 2));
}

TEST(PngDecoding, RefusesWhatItCannotShowWhole) {
    const Header rgb{2, 2, 8, 2};
    const Bytes rows = {0, 1, 2, 3, 4, 5, 6, 0, 7, 8, 9, 10, 11, 12};
    const Bytes good = Png(rgb, rows);
    auto damagedAt = [&](std::size_t at) {
        Bytes png = good;
        png[at] ^= 0x55;
        return png;
    };
    const std::size_t idatData = 8 + 25 + 8;  // signature, IHDR chunk, IDAT's length and type
    const struct {
        const char* what;
        Bytes png;
    } cases[] = {
        {"not a PNG", Bytes{'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0}},
        {"the signature only", Bytes(good.begin(), good.begin() + 8)},
        {"cut inside a chunk", Bytes(good.begin(), good.begin() + 40)},
        {"no header first", [&] { Bytes png(good.begin(), good.begin() + 8); png.insert(png.end(), good.begin() + 33, good.end()); return png; }()},
        {"interlaced", Png({2, 2, 8, 2, 1}, rows)},
        {"colour type 5", Png({2, 2, 8, 5}, rows)},
        {"RGB of 4 bits", Png({2, 2, 4, 2}, rows)},
        {"palette of 16 bits", Png({2, 2, 16, 3}, rows)},
        {"no width", Png({0, 2, 8, 2}, rows)},
        {"too high", Png({2, 100000, 8, 2}, rows)},
        {"damaged zlib header", damagedAt(idatData)},
        {"damaged data checksum", damagedAt(good.size() - 12 - 4 - 1)},
        {"a row short", Png(rgb, Bytes(rows.begin(), rows.end() - 7))},
        {"a row too many", Png(rgb, [&] { Bytes more = rows; more.insert(more.end(), rows.begin(), rows.begin() + 7); return more; }())},
        {"filter 5", Png(rgb, {0, 1, 2, 3, 4, 5, 6, 5, 7, 8, 9, 10, 11, 12})},
        {"palette index beyond the palette", Png({2, 1, 8, 3}, {0, 0, 2}, {{"PLTE", {1, 2, 3, 4, 5, 6}}})},
        {"palette picture without palette", Png({2, 1, 8, 3}, {0, 0, 0})},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        vx::PngPixels picture;
        picture.width = 3;
        EXPECT_NE(vx::DecodePng(test.png.data(), test.png.size(), picture), nullptr);
        EXPECT_EQ(picture.width, 3);  // unchanged
        EXPECT_TRUE(picture.pixels.empty());
    }
    vx::PngPixels picture;
    EXPECT_EQ(vx::DecodePng(good.data(), good.size(), picture), nullptr);
}

}  // namespace
