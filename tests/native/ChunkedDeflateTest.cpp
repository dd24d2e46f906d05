// The chunked stream is one ordinary zlib stream, the same bytes whatever the
// number of threads, for payload sizes around the chunk boundaries.
#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <sstream>
#include <string>

#include "engine/package/ChunkedDeflate.h"

namespace vx::test {
namespace {

// Text-like bytes with repeats far apart, so a chunk refers back into the
// chunk before it.
std::string Payload(std::size_t size) {
    std::mt19937 random(size);
    std::string words[64];
    for (auto& word : words)
        for (int i = 0; i < 3 + static_cast<int>(random() % 9); ++i) word += static_cast<char>('a' + random() % 26);
    std::string text;
    text.reserve(size);
    while (text.size() < size) text += words[random() % 64] + (random() % 7 ? " " : "\r\n");
    text.resize(size);
    return text;
}

std::string Deflate(const std::string& input, int level, unsigned jobs, std::size_t piece = 100000) {
    std::ostringstream out;
    ChunkedDeflater deflater(out, {level, jobs});
    for (std::size_t at = 0; at < input.size(); at += piece)
        deflater.Write(input.data() + at, std::min(piece, input.size() - at));
    deflater.Finish();
    EXPECT_EQ(deflater.Written(), out.str().size());
    return out.str();
}

// Plain zlib inflate, one call: the whole stream, its end and checksum.
std::string Inflate(const std::string& stream, std::size_t expected) {
    std::string output(expected + 1, '\0');
    uLongf length = static_cast<uLongf>(output.size());
    uLong sourceLength = static_cast<uLong>(stream.size());
    const int status = uncompress2(reinterpret_cast<Bytef*>(output.data()), &length,
                                   reinterpret_cast<const Bytef*>(stream.data()), &sourceLength);
    EXPECT_EQ(status, Z_OK);
    EXPECT_EQ(sourceLength, stream.size()) << "nothing may follow the stream's end";
    output.resize(length);
    return output;
}

struct Case {
    const char* label;
    std::size_t size;
};

void PrintTo(const Case& value, std::ostream* out) { *out << value.label; }

class ChunkedDeflate : public ::testing::TestWithParam<Case> {};

TEST_P(ChunkedDeflate, InflatesBackAndIsTheSameForEveryThreadCount) {
    const std::string input = Payload(GetParam().size);
    for (const int level : {0, 1, 6, 9}) {
        const std::string single = Deflate(input, level, 1);
        EXPECT_EQ(Inflate(single, input.size()), input) << "level " << level;
        for (const unsigned jobs : {2u, 3u, 8u}) EXPECT_EQ(Deflate(input, level, jobs), single) << "level " << level << ", " << jobs << " jobs";
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, ChunkedDeflate,
                         ::testing::Values(Case{"empty", 0}, Case{"oneByte", 1}, Case{"window", kDeflateWindow},
                                           Case{"belowOneChunk", kDeflateChunk - 1},
                                           Case{"oneChunk", kDeflateChunk},
                                           Case{"oneChunkAndAByte", kDeflateChunk + 1},
                                           Case{"severalChunks", 3 * kDeflateChunk + 12345}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(ChunkedDeflateStream, HowTheInputArrivesDoesNotChangeTheOutput) {
    const std::string input = Payload(2 * kDeflateChunk + 5);
    const std::string whole = Deflate(input, 6, 2, input.size());
    EXPECT_EQ(Deflate(input, 6, 2, 1), whole);
    EXPECT_EQ(Deflate(input, 6, 2, kDeflateChunk + 3), whole);
}

TEST(ChunkedDeflateStream, EachChunkSeesTheInputBeforeIt) {
    // A random 20 KiB block over and over: only a chunk primed with the bytes
    // before it can refer back to the block instead of storing it again.
    std::mt19937 random(3);
    std::string block(20 * 1024, '\0');
    for (auto& c : block) c = static_cast<char>(random());
    std::string input;
    while (input.size() < 4 * kDeflateChunk) input += block;
    const std::string stream = Deflate(input, 6, 2);
    EXPECT_EQ(Inflate(stream, input.size()), input);
    EXPECT_LT(stream.size(), block.size() + 64 * 1024) << "the block is stored once, not once per chunk";
}

TEST(ChunkedDeflateStream, HeaderIsZlibsOwnForEveryLevel) {
    for (int level = 0; level <= 9; ++level) {
        unsigned char out[64];
        uLongf length = sizeof out;
        ASSERT_EQ(compress2(out, &length, reinterpret_cast<const Bytef*>("x"), 1, level), Z_OK);
        EXPECT_EQ(ZlibHeader(level), (out[0] << 8) | out[1]) << "level " << level;
        EXPECT_EQ(Deflate("x", level, 1).substr(0, 2), std::string(reinterpret_cast<char*>(out), 2)) << level;
    }
}

TEST(ChunkedDeflateStream, ProgressComesInInputOrder) {
    const std::string input = Payload(3 * kDeflateChunk + 7);
    std::ostringstream out;
    std::vector<std::uint64_t> seen;
    ChunkedDeflater deflater(out, {6, 3}, [&](std::uint64_t in, std::uint64_t) { seen.push_back(in); });
    deflater.Write(input.data(), input.size());
    deflater.Finish();
    EXPECT_EQ(seen, (std::vector<std::uint64_t>{kDeflateChunk, 2 * kDeflateChunk, 3 * kDeflateChunk, input.size()}));
}

}  // namespace
}  // namespace vx::test
