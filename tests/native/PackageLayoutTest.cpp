#include <gtest/gtest.h>

#include <cstring>

#include "PackageFixture.h"
#include "base/PackageError.h"
#include "engine/package/PackageLayout.h"
#include "engine/package/PackageReader.h"

using namespace vx;
using namespace vx::test;

// The nine-file example: 1,273,344 bytes of executable, a 361-byte manifest,
// a 3,388,039-byte stream, marker "YXZQAZFS:1" and tags "t01:9".
TEST(PackageLayout, LocatesTheNineFileExample) {
    std::string bytes(1273344, 'S');
    bytes += std::string(361, 'm');
    bytes += std::string("\x40\x18\x60\x00", 4);
    bytes += std::string(3388039, 'z');
    bytes += "0003388424" "0000000361" "YXZQAZFS:1" "t01:9" "zqlen:0005";
    ASSERT_EQ(bytes.size(), 4661793u);
    auto source = Source(bytes);

    const auto location = LocatePackage(source);
    EXPECT_EQ(location.trailer.length, 25u);
    EXPECT_EQ(location.trailer.marker, "YXZQAZFS:1");
    EXPECT_EQ(location.trailer.tagBlock, "t01:9");
    EXPECT_EQ(location.packageLength, 3388424u);
    EXPECT_EQ(location.manifestLength, 361u);
    EXPECT_EQ(location.start, 1273344u);
    EXPECT_EQ(location.PayloadOffset(), 1273705u);
    EXPECT_EQ(location.PayloadLength(), 3388043u);
}

struct ShapeCase {
    const char* label;
    PackageOptions options;
    std::uint64_t trailerLength;
    std::string marker;
    std::string tags;
    friend void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.label; }
};

class TrailerShapes : public testing::TestWithParam<ShapeCase> {};

// Build with the writer, read back with the reader the setup program uses.
TEST_P(TrailerShapes, RoundTrip) {
    const auto& shape = GetParam();
    const auto files = SampleFiles();
    auto source = Source(SetupBytes(files, shape.options));
    const auto contents = PackageReader(source).ReadAll();

    EXPECT_EQ(contents.location.trailer.length, shape.trailerLength);
    EXPECT_EQ(contents.location.trailer.marker, shape.marker);
    EXPECT_EQ(contents.location.trailer.tagBlock, shape.tags);
    EXPECT_EQ(contents.location.start, 1000u);
    ASSERT_EQ(contents.entries.size(), files.size());
    for (std::size_t i = 0; i < files.size(); ++i) {
        const auto& entry = contents.entries[i];
        const auto& expected = std::get<std::string>(files[i].content);
        EXPECT_EQ(entry.name, files[i].name);
        EXPECT_EQ(entry.stamp, files[i].stamp);
        ASSERT_EQ(entry.size, expected.size());
        EXPECT_EQ(0, std::memcmp(contents.payload.data() + entry.offset, expected.data(), entry.size));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, TrailerShapes,
    testing::Values(ShapeCase{"none", {}, 0, "", ""},
                    ShapeCase{"marker_only", {'2', std::nullopt}, 10, "YXZQAZFS:2", ""},
                    ShapeCase{"tags", {std::nullopt, "t01:9|t03:77"}, 22, "", "t01:9|t03:77"},
                    ShapeCase{"marker_and_tags", {'1', "t01:9"}, 25, "YXZQAZFS:1", "t01:9"},
                    ShapeCase{"marker_and_empty_tags", {'1', ""}, 20, "YXZQAZFS:1", ""}),
    [](const auto& info) { return std::string(info.param.label); });

struct DamageCase {
    const char* label;
    // Turns a valid setup file into a damaged one.
    std::string (*damage)(std::string);
    PackageFault fault;
    friend void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.label; }
};

class DamagedPackages : public testing::TestWithParam<DamageCase> {};

// Every damaged package is refused, for what is wrong with it.
TEST_P(DamagedPackages, AreRefused) {
    const auto options = PackageOptions{'1', "t01:9"};
    auto source = Source(GetParam().damage(SetupBytes(SampleFiles(), options)));
    try {
        PackageReader(source).ReadAll();
        FAIL() << "damaged package accepted";
    } catch (const PackageError& error) {
        EXPECT_EQ(error.Fault(), GetParam().fault) << error.what();
    }
}

namespace {
// Offsets from the end of a package with marker and "t01:9".
constexpr std::size_t kTrailer = 25;
std::string Put(std::string bytes, std::size_t fromEnd, const std::string& text) {
    bytes.replace(bytes.size() - fromEnd, text.size(), text);
    return bytes;
}
}  // namespace

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedPackages,
    testing::Values(
        DamageCase{"package_length_not_a_number",
                   [](std::string b) { return Put(b, kTrailer + 20, "00000x0000"); }, PackageFault::BadLengthField},
        DamageCase{"manifest_length_not_a_number",
                   [](std::string b) { return Put(b, kTrailer + 10, "         9"); }, PackageFault::BadLengthField},
        DamageCase{"tag_length_not_a_number", [](std::string b) { return Put(b, 4, "00x5"); },
                   PackageFault::BadLengthField},
        DamageCase{"tag_block_of_1024_bytes", [](std::string b) { return Put(b, 4, "1024"); },
                   PackageFault::TagBlockTooLarge},
        DamageCase{"tag_block_longer_than_file",
                   [](std::string) { return std::string("t01:9zqlen:0900"); }, PackageFault::Truncated},
        DamageCase{"file_shorter_than_length_fields", [](std::string) { return std::string("0000000001"); },
                   PackageFault::Truncated},
        DamageCase{"empty_file", [](std::string) { return std::string(); }, PackageFault::Truncated},
        DamageCase{"package_longer_than_file",
                   [](std::string b) { return Put(b, kTrailer + 20, "0999999999"); }, PackageFault::Truncated},
        DamageCase{"length_beyond_32_bits", [](std::string b) { return Put(b, kTrailer + 20, "9999999999"); },
                   PackageFault::BadLengthField},
        // The format's lengths stop below 2 GiB: a field of 2^31 is refused as
        // a field, one just below it only because the file is shorter.
        DamageCase{"package_length_of_2_GiB", [](std::string b) { return Put(b, kTrailer + 20, "2147483648"); },
                   PackageFault::BadLengthField},
        DamageCase{"package_length_just_below_2_GiB",
                   [](std::string b) { return Put(b, kTrailer + 20, "2147483647"); }, PackageFault::Truncated},
        DamageCase{"manifest_length_of_2_GiB", [](std::string b) { return Put(b, kTrailer + 10, "2147483648"); },
                   PackageFault::BadLengthField},
        DamageCase{"payload_size_field_of_2_GiB",
                   [](std::string b) {
                       const auto at = b.find("\r\n", b.find("config.ini")) + 2;  // the size field follows
                       b.replace(at, 4, std::string("\0\0\0\x80", 4));         // little-endian 2^31
                       return b;
                   },
                   PackageFault::BadLengthField},
        DamageCase{"manifest_longer_than_package",
                   [](std::string b) { return Put(b, kTrailer + 10, "0000999999"); }, PackageFault::BadLengthField},
        DamageCase{"truncated_download", [](std::string b) { return b.substr(0, b.size() - 40); },
                   PackageFault::BadLengthField},
        DamageCase{"size_field_changed",
                   [](std::string b) {
                       const auto at = b.find("|15|");  // VazErevor.exe's size
                       b.replace(at, 4, "|16|");
                       return b;
                   },
                   PackageFault::SizeMismatch},
        DamageCase{"unsafe_name",
                   [](std::string b) {
                       b.replace(b.find("empty.dat"), 9, "..\\ty.dat");
                       return b;
                   },
                   PackageFault::UnsafeName},
        DamageCase{"corrupt_stream",
                   [](std::string b) {
                       // the stream's check value, just before the length fields
                       for (std::size_t i = 1; i <= 4; ++i) b[b.size() - kTrailer - 20 - i] ^= 0x5A;
                       return b;
                   },
                   PackageFault::BadStream},
        DamageCase{"payload_size_field_changed",
                   [](std::string b) {
                       const auto at = b.find("\r\n", b.find("config.ini")) + 2;  // the size field follows
                       b[at] = static_cast<char>(b[at] + 1);
                       return b;
                   },
                   PackageFault::SizeMismatch}),
    [](const auto& info) { return std::string(info.param.label); });
