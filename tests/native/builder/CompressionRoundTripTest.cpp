// Packages built with several thread counts and levels: read back by the
// setup program's own reader and by plain zlib, and the same bytes whatever
// --jobs is.
#include <zlib.h>

#include "BuilderFixture.h"
#include "engine/package/ChunkedDeflate.h"
#include "engine/package/PackageLayout.h"
#include "engine/package/PackageReader.h"

namespace vx::test {
namespace {

// Compressible text with some noise, different for every file.
std::string Content(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string text;
    text.reserve(size);
    while (text.size() < size) {
        if (random() % 8 == 0) text += static_cast<char>(random());
        else text += "item " + std::to_string(random() % 500) + "\r\n";
    }
    text.resize(size);
    return text;
}

struct Layout {
    const char* label;
    std::vector<std::pair<std::string, std::size_t>> files;  // name (sorted), size
};

void PrintTo(const Layout& value, std::ostream* out) { *out << value.label; }

class CompressionRoundTrip : public BuilderFixture, public ::testing::WithParamInterface<Layout> {};

TEST_P(CompressionRoundTrip, EveryJobCountGivesTheSameReadablePackage) {
    std::vector<std::string> contents;
    for (const auto& [name, size] : GetParam().files) {
        contents.push_back(Content(size, static_cast<unsigned>(contents.size() + size)));
        WriteSource(name, contents.back());
    }
    std::string expectedPayload;
    for (const auto& content : contents) expectedPayload += content;

    for (const int level : {0, 1, 6, 9}) {
        std::string first;
        for (const char* jobs : {"1", "2", "5"}) {
            const auto result = Build({"--jobs", jobs, "--level", std::to_string(level)});
            ASSERT_EQ(result.code, 0) << result.err;
            const std::string bytes = ReadBytes(Out());
            if (first.empty()) first = bytes;
            else EXPECT_TRUE(bytes == first) << "level " << level << ", --jobs " << jobs << " differs from --jobs 1";
        }

        StdioByteSource source(Out());
        const auto package = PackageReader(source).ReadAll();
        ASSERT_EQ(package.entries.size(), contents.size());
        for (std::size_t i = 0; i < contents.size(); ++i) {
            const auto& entry = package.entries[i];
            EXPECT_EQ(entry.size, contents[i].size());
            EXPECT_EQ(std::string(package.payload.begin() + entry.offset,
                                  package.payload.begin() + entry.offset + entry.size) == contents[i], true)
                << entry.name << " at level " << level;
        }

        // The stream alone, inflated by zlib itself.
        const std::size_t streamAt = package.location.PayloadOffset() + 4;
        const std::string stream = first.substr(streamAt, package.location.PayloadLength() - 4);
        EXPECT_EQ(static_cast<unsigned char>(stream[0]) << 8 | static_cast<unsigned char>(stream[1]),
                  ZlibHeader(level));
        std::string inflated(expectedPayload.size() + 1, '\0');
        uLongf length = static_cast<uLongf>(inflated.size());
        uLong streamLength = static_cast<uLong>(stream.size());
        ASSERT_EQ(uncompress2(reinterpret_cast<Bytef*>(inflated.data()), &length,
                              reinterpret_cast<const Bytef*>(stream.data()), &streamLength),
                  Z_OK);
        EXPECT_EQ(streamLength, stream.size());
        inflated.resize(length);
        EXPECT_TRUE(inflated == expectedPayload) << "level " << level;
    }
}

constexpr std::size_t kChunk = kDeflateChunk;

INSTANTIATE_TEST_SUITE_P(
    Payloads, CompressionRoundTrip,
    ::testing::Values(
        Layout{"smallerThanOneChunk", {{"a.txt", 1000}, {"b.dat", 0}, {"c.dat", 70000}}},
        Layout{"exactlyOneChunk", {{"one.pak", kChunk}}},
        Layout{"onlyEmptyFiles", {{"a.dat", 0}, {"sub/b.dat", 0}}},
        Layout{"boundaryInsideAFile", {{"a.pak", 700 * 1024}, {"b.pak", 600 * 1024}, {"c.dat", 0}, {"d.pak", kChunk + 3}}},
        Layout{"boundaryBetweenFiles", {{"a.pak", kChunk / 2}, {"b.pak", kChunk / 2}, {"c.txt", 10}}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(BuilderFixture, SameFolderGivesTheSameSetupFile) {
    WriteSource("a.pak", Content(3 * kChunk + 17, 1));
    WriteSource("b.txt", "b");
    ASSERT_EQ(Build().code, 0);
    const std::string first = ReadBytes(Out());
    ASSERT_EQ(Build().code, 0);
    EXPECT_TRUE(ReadBytes(Out()) == first);
}

}  // namespace
}  // namespace vx::test
