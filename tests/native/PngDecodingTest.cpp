// PNG decoding over zlib: every colour type and bit depth, every row
// filter, data split over chunks, and the pictures it must refuse.
#include <gtest/gtest.h>
#include <zlib.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>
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

// The largest single allocation while a decode runs, and an optional cap
// above which allocations fail: how a header could make the decoder ask for
// memory, and what it says when there is none.
struct AllocationWatch {
    std::atomic<bool> watching{false};
    std::atomic<std::size_t> largest{0};
    std::atomic<std::size_t> failAbove{SIZE_MAX};
};
AllocationWatch watch;

struct Watched {
    explicit Watched(std::size_t failAbove = SIZE_MAX) {
        watch.largest = 0;
        watch.failAbove = failAbove;
        watch.watching = true;
    }
    ~Watched() { watch.watching = false; }
};

// The chunks of a file, signature first.
Bytes Chunks(const std::vector<std::pair<const char*, Bytes>>& chunks) {
    Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    for (const auto& [type, data] : chunks) PutChunk(out, type, data);
    return out;
}

Bytes HeaderData(const Header& header) {
    Bytes ihdr;
    Put32(ihdr, header.width);
    Put32(ihdr, header.height);
    ihdr.insert(ihdr.end(), {header.depth, header.type, 0, 0, header.interlace});
    return ihdr;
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
    const Bytes ihdr = HeaderData(rgb), idat = Deflated(rows), text = {'k', 0, 'v'};
    const Bytes palette = {1, 2, 3, 4, 5, 6};
    const std::size_t idatData = 8 + 25 + 8;  // signature, IHDR chunk, IDAT's length and type
    // As the fuzzer found it: a 1x1 grey header sizes the rows, a second
    // header between the data chunks makes them 64 rows of 256 bytes.
    const Bytes grey = Deflated({0, 0});
    const Bytes overflow = Chunks({{"IHDR", HeaderData({1, 1, 8, 0})}, {"IDAT", Bytes(grey.begin(), grey.begin() + 5)},
                                   {"IHDR", HeaderData({64, 64, 8, 6})}, {"IDAT", Bytes(grey.begin() + 5, grey.end())},
                                   {"IEND", {}}});
    // 190 bytes whose header alone asked for 1 GiB of rows.
    Bytes gigabyte = Chunks({{"IHDR", HeaderData({16384, 16384, 8, 6})}, {"tEXt", Bytes(110, 'x')},
                             {"IDAT", Deflated(Bytes(16, 0))}, {"IEND", {}}});
    // Within the size limits (8192 x 8192), but 64 Mi pixels from a few bytes.
    const Bytes unfillable = Chunks({{"IHDR", HeaderData({8192, 8192, 8, 6})}, {"IDAT", Deflated(Bytes(4096, 0))},
                                     {"IEND", {}}});
    Bytes longChunk = good;
    longChunk[33] = 0x80;  // IDAT's length beyond 2^31
    const struct {
        const char* what;
        Bytes png;
        const char* why;
    } cases[] = {
        {"not a PNG", Bytes{'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0}, "not a PNG"},
        {"the signature only", Bytes(good.begin(), good.begin() + 8), "cut short"},
        {"cut inside a chunk", Bytes(good.begin(), good.begin() + 40), "cut short"},
        {"cut before IEND", Bytes(good.begin(), good.end() - 12), "cut short"},
        {"cut inside IEND", Bytes(good.begin(), good.end() - 1), "cut short"},
        {"a chunk longer than the format allows", longChunk, "cut short"},
        {"a chunk name that is no name", Chunks({{"IHDR", ihdr}, {"ID\x01T", idat}, {"IEND", {}}}), "damaged picture chunk"},
        {"no header first", [&] { Bytes png(good.begin(), good.begin() + 8); png.insert(png.end(), good.begin() + 33, good.end()); return png; }(), "not the first chunk"},
        {"header after another chunk", Chunks({{"tEXt", text}, {"IHDR", ihdr}, {"IDAT", idat}, {"IEND", {}}}), "not the first chunk"},
        {"header repeated before the data", Chunks({{"IHDR", ihdr}, {"IHDR", ihdr}, {"IDAT", idat}, {"IEND", {}}}), "repeated picture header"},
        {"header repeated between the data chunks (104 bytes)", overflow, "repeated picture header"},
        {"header repeated after the data", Chunks({{"IHDR", ihdr}, {"IDAT", idat}, {"IHDR", ihdr}, {"IEND", {}}}), "repeated picture header"},
        {"header of 12 bytes", Chunks({{"IHDR", Bytes(ihdr.begin(), ihdr.end() - 1)}, {"IDAT", idat}, {"IEND", {}}}), "damaged picture header"},
        {"header of 14 bytes", [&] { Bytes longer = ihdr; longer.push_back(0); return Chunks({{"IHDR", longer}, {"IDAT", idat}, {"IEND", {}}}); }(), "damaged picture header"},
        {"no data", Chunks({{"IHDR", ihdr}, {"IEND", {}}}), "no picture data"},
        {"data split by another chunk", [&] { const Bytes a(idat.begin(), idat.begin() + 4), b(idat.begin() + 4, idat.end()); return Chunks({{"IHDR", ihdr}, {"IDAT", a}, {"tEXt", text}, {"IDAT", b}, {"IEND", {}}}); }(), "split by other chunks"},
        {"unknown critical chunk", Chunks({{"IHDR", ihdr}, {"ZZZZ", {}}, {"IDAT", idat}, {"IEND", {}}}), "unknown critical chunk"},
        {"palette after the data", Chunks({{"IHDR", HeaderData({2, 1, 8, 3})}, {"IDAT", Deflated({0, 0, 1})}, {"PLTE", palette}, {"IEND", {}}}), "palette after the picture data"},
        {"palette repeated", Png({2, 1, 8, 3}, {0, 0, 1}, {{"PLTE", palette}, {"PLTE", palette}}), "repeated picture palette"},
        {"transparency before the palette", Png({2, 1, 8, 3}, {0, 0, 1}, {{"tRNS", {0}}, {"PLTE", palette}}), "palette after its transparency"},
        {"transparency after the data", Chunks({{"IHDR", HeaderData({2, 1, 8, 0})}, {"IDAT", Deflated({0, 7, 8})}, {"tRNS", {0, 7}}, {"IEND", {}}}), "transparency after the picture data"},
        {"transparency repeated", Png({2, 1, 8, 0}, {0, 7, 8}, {{"tRNS", {0, 7}}, {"tRNS", {0, 7}}}), "repeated picture transparency"},
        {"transparency beside alpha", Png({1, 1, 8, 6}, {0, 1, 2, 3, 4}, {{"tRNS", {0, 1, 0, 2, 0, 3}}}), "beside an alpha channel"},
        {"grey transparency of 4 bytes", Png({2, 1, 8, 0}, {0, 7, 8}, {{"tRNS", {0, 7, 0, 7}}}), "damaged picture transparency"},
        {"more transparency than palette", Png({2, 1, 8, 3}, {0, 0, 1}, {{"PLTE", palette}, {"tRNS", {1, 2, 3}}}), "damaged picture transparency"},
        {"palette of 4 bytes", Png({2, 1, 8, 3}, {0, 0, 1}, {{"PLTE", {1, 2, 3, 4}}}), "damaged picture palette"},
        {"interlaced", Png({2, 2, 8, 2, 1}, rows), "interlaced"},
        {"colour type 5", Png({2, 2, 8, 5}, rows), "unknown picture format"},
        {"RGB of 4 bits", Png({2, 2, 4, 2}, rows), "unknown picture format"},
        {"palette of 16 bits", Png({2, 2, 16, 3}, rows), "unknown picture format"},
        {"no width", Png({0, 2, 8, 2}, rows), "impossible picture size"},
        {"too high", Png({2, 100000, 8, 2}, rows), "larger than the decoder takes"},
        {"one pixel too wide", Png({vx::kPngLargestSide + 1, 1, 8, 0}, {0, 0}), "larger than the decoder takes"},
        {"16384 x 16384 in 190 bytes", gigabyte, "larger than the decoder takes"},
        {"more pixels than the data can fill", unfillable, "cut short"},
        {"damaged zlib header", damagedAt(idatData), "damaged picture data"},
        {"damaged data checksum", damagedAt(good.size() - 12 - 4 - 1), "damaged picture data"},
        {"a row short", Png(rgb, Bytes(rows.begin(), rows.end() - 7)), "cut short"},
        {"a row too many", Png(rgb, [&] { Bytes more = rows; more.insert(more.end(), rows.begin(), rows.begin() + 7); return more; }()), "damaged picture data"},
        {"bytes after the data's end", [&] { Bytes more = idat; more.push_back(0); return Chunks({{"IHDR", ihdr}, {"IDAT", more}, {"IEND", {}}}); }(), "damaged picture data"},
        {"filter 5", Png(rgb, {0, 1, 2, 3, 4, 5, 6, 5, 7, 8, 9, 10, 11, 12}), "damaged picture data"},
        {"palette index beyond the palette", Png({2, 1, 8, 3}, {0, 0, 2}, {{"PLTE", {1, 2, 3, 4, 5, 6}}}), "damaged picture palette"},
        {"palette picture without palette", Png({2, 1, 8, 3}, {0, 0, 0}), "without palette"},
    };
    EXPECT_EQ(overflow.size(), 104u);
    EXPECT_EQ(gigabyte.size(), 190u);
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        vx::PngPixels picture;
        picture.width = 3;
        const char* why = nullptr;
        {
            const Watched watched;
            why = vx::DecodePng(test.png.data(), test.png.size(), picture);
        }
        ASSERT_NE(why, nullptr);
        EXPECT_NE(std::string(why).find(test.why), std::string::npos) << why;
        EXPECT_LT(watch.largest, std::size_t{1} << 16) << "allocated for a picture it refuses";
        EXPECT_EQ(picture.width, 3);  // unchanged
        EXPECT_TRUE(picture.pixels.empty());
    }
    vx::PngPixels picture;
    EXPECT_EQ(vx::DecodePng(good.data(), good.size(), picture), nullptr);
}

// Chunks it does not need are skipped wherever they stand, and empty data
// chunks are no data; a picture at the size limits decodes.
TEST(PngDecoding, TakesWhatTheFormatAllows) {
    const Bytes rows = {0, 1, 2, 3, 4, 5, 6, 0, 7, 8, 9, 10, 11, 12};
    const Bytes ihdr = HeaderData({2, 2, 8, 2}), idat = Deflated(rows), text = {'k', 0, 'v'};
    const Bytes plain = Chunks({{"IHDR", ihdr}, {"IDAT", idat}, {"IEND", {}}});
    const Bytes busy = Chunks({{"IHDR", ihdr}, {"tEXt", text}, {"PLTE", {9, 9, 9}}, {"IDAT", {}}, {"IDAT", idat},
                               {"IDAT", {}}, {"tEXt", text}, {"IEND", {}}});
    EXPECT_EQ(Decoded(busy, 2, 2), Decoded(plain, 2, 2));

    const std::uint32_t side = vx::kPngLargestSide;
    EXPECT_EQ(Decoded(Png({side, 1, 8, 0}, Bytes(side + 1, 0)), side, 1).size(), side);
    EXPECT_EQ(Decoded(Png({1, side, 1, 0}, Bytes(2 * side, 0)), 1, side).size(), side);
}

// Out of memory is the decoder's own error, never an exception.
TEST(PngDecoding, SaysWhenMemoryRunsOut) {
    const std::uint32_t side = 512;
    const Bytes png = Png({side, side, 8, 6}, Bytes((side * 4 + 1) * side, 0));
    vx::PngPixels picture;
    const char* why = nullptr;
    {
        const Watched watched(side * side);  // less than the rows or the pixels take
        why = vx::DecodePng(png.data(), png.size(), picture);
    }
    ASSERT_NE(why, nullptr);
    EXPECT_STREQ(why, "out of memory");
    EXPECT_TRUE(picture.pixels.empty());
    EXPECT_EQ(vx::DecodePng(png.data(), png.size(), picture), nullptr);
    EXPECT_EQ(picture.pixels.size(), std::size_t{side} * side);
}

}  // namespace

// Replaced for this test program: counts what the PNG tests watch. (GCC
// takes a free of what a replaced operator new returned for a mismatch.)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    if (watch.watching) {
        if (size > watch.failAbove) throw std::bad_alloc();
        std::size_t seen = watch.largest;
        while (size > seen && !watch.largest.compare_exchange_weak(seen, size)) {
        }
    }
    if (void* memory = std::malloc(size ? size : 1)) return memory;
    throw std::bad_alloc();
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
