// Damaged and hand-made setup files: every fault must surface as a
// PackageError before any content is handed out, and whatever is accepted
// must be consistent. Both readers run over the same bytes: the package
// reader (install run) and the tag reader (start-up).
#include <gtest/gtest.h>

#include <cstring>
#include <optional>

#include "base/PackageError.h"
#include "engine/package/Manifest.h"
#include "engine/package/PackageLayout.h"
#include "engine/package/PackageReader.h"
#include "PackageFixture.h"
#include "run/PackageTags.h"

using namespace vx;
using namespace vx::test;

namespace {

constexpr char kSetupName[] = "Setup-12_345.exe";
constexpr char kTagBlock[] = "t01:9|t03:77";

// A few files: an empty one and one in a sub-folder. The payload size,
// 15 + 0 + 300 + 10 = 325 (bytes 45 01 00 00), is part of some cases below.
std::vector<PackageInput> Files() {
    return {File("VazErevor.exe", "MZ main program"), File("empty.dat", ""),
            File("data\\one.map", std::string(300, 'x')), File("config.ini", "[a]\r\nb=1\r\n")};
}

std::string IntactSetup() { return SetupBytes(Files(), PackageOptions{'1', kTagBlock}); }

// What a reader did with a setup file: the fault it threw, or nothing.
template <typename Read>
std::optional<PackageFault> FaultOf(Read read) {
    try {
        read();
    } catch (const PackageError& error) {
        return error.Fault();
    }
    return std::nullopt;
}

// Accepted contents must hold the files exactly, in order.
void ExpectFiles(const PackageContents& contents, const std::vector<PackageInput>& files) {
    ASSERT_EQ(contents.entries.size(), files.size());
    ASSERT_EQ(contents.payload.size(), 325u);
    for (std::size_t i = 0; i < files.size(); ++i) {
        const auto& expected = std::get<std::string>(files[i].content);
        EXPECT_EQ(contents.entries[i].name, files[i].name);
        ASSERT_EQ(contents.entries[i].size, expected.size());
        EXPECT_EQ(0, std::memcmp(contents.payload.data() + contents.entries[i].offset, expected.data(),
                                 expected.size()));
    }
}

// Whether a reader refused the file. The kind of fault is pinned only where
// the kind is the point (an unsafe name, a tag block too large).
std::string Describe(std::optional<PackageFault> fault) { return fault ? "refused" : "accepted"; }
std::string DescribeKind(std::optional<PackageFault> fault) {
    return fault ? "fault " + std::to_string(static_cast<int>(*fault)) : "accepted";
}

}  // namespace

// A download cut off at every possible length. Only two cuts leave a valid
// shape: right after the length fields (no trailer) and right after the
// marker (marker only); both still hold every file. All other cuts are
// refused.
TEST(DamagedPackage, TruncatedAtEveryLength) {
    const std::string setup = IntactSetup();
    const std::size_t n = setup.size();
    const std::size_t tagged = std::strlen(kTagBlock) + 10;
    const std::size_t markerEnd = n - tagged, lengthFieldsEnd = markerEnd - 10;

    std::string mismatches;
    for (std::size_t length = 0; length < n; ++length) {
        auto source = Source(setup.substr(0, length));
        std::optional<PackageContents> contents;
        const auto fault = FaultOf([&] { contents = PackageReader(source).ReadAll(); });

        const bool refused = length != lengthFieldsEnd && length != markerEnd;
        if (fault.has_value() != refused)
            mismatches += "\n  length " + std::to_string(length) + ": " + Describe(fault) + ", expected " +
                          (refused ? "refused" : "accepted");
        if (contents) {
            ExpectFiles(*contents, Files());
            EXPECT_EQ(contents->location.trailer.marker, length == markerEnd ? "YXZQAZFS:1" : "");
            EXPECT_FALSE(contents->location.trailer.hasTags);
        }
    }
    EXPECT_TRUE(mismatches.empty()) << "of " << n << " lengths:" << mismatches;
}

// The start-up reader over the same cuts: too short for a trailer is an
// error; the cut after the marker reads as a marker-only trailer; every
// other cut has no trailer, so nothing is set, not even from the file name.
TEST(DamagedPackage, TagsOfTruncatedFile) {
    const std::string setup = IntactSetup();
    const std::size_t markerEnd = setup.size() - std::strlen(kTagBlock) - 10;

    std::string mismatches;
    for (std::size_t length = 0; length < setup.size(); ++length) {
        auto source = Source(setup.substr(0, length));
        TGameZQInfo info;
        const auto fault = FaultOf([&] { info = ReadPackageTags(source, kSetupName); });
        const std::string got = Describe(fault) + " [" + info.AZFS + "|" + info.AreaID + "|" + info.ggtdAddr +
                                "|" + info.gameID + "]";
        std::string expected = "accepted [|||]";
        if (length < 10) expected = Describe(PackageFault::Truncated) + " [|||]";
        if (length == markerEnd) expected = "accepted [YXZQAZFS:1|12||345]";
        if (got != expected)
            mismatches += "\n  length " + std::to_string(length) + ": " + got + ", expected " + expected;
    }
    EXPECT_TRUE(mismatches.empty()) << mismatches;
}

namespace {

// Where the pieces of the intact setup file are.
struct Pieces {
    std::size_t manifest, payloadSize, stream, packageLength, manifestLength, marker, tagBlock, tagLength;
};

Pieces Locate(const std::string& setup) {
    auto source = Source(setup);
    const auto location = LocatePackage(source);
    const std::size_t tagLength = setup.size() - 10, tagBlock = tagLength - std::strlen(kTagBlock);
    return {location.start,  location.PayloadOffset(), location.PayloadOffset() + 4, tagBlock - 30,
            tagBlock - 20, tagBlock - 10, tagBlock, tagLength};
}

std::string Put(std::string bytes, std::size_t at, std::string_view text) {
    bytes.replace(at, text.size(), text);
    return bytes;
}

std::string Digits(std::uint64_t value) {
    std::string text = std::to_string(value);
    return std::string(10 - text.size(), '0') + text;
}

std::uint64_t NumberAt(const std::string& bytes, std::size_t at) { return std::stoull(bytes.substr(at, 10)); }

// Changes VazErevor.exe's size in the manifest and the payload size field
// alike, so only the stream disagrees.
std::string ResizeFirstFile(std::string b, const Pieces& p, char digit, char sizeByte) {
    b.replace(b.find("|15|"), 4, std::string("|1") + digit + "|");
    b[p.payloadSize] = sizeByte;
    return b;
}

struct Expected {
    std::optional<PackageFault> fault;  // of the package reader, any kind: refused; none: accepted
    std::size_t entries;                // when accepted
    std::optional<PackageFault> tagsFault;
    TGameZQInfo tags;  // AZFS, AreaID, ggtdAddr, gameID when the tag reader accepts
};

struct DamageCase {
    const char* label;
    std::string (*damage)(std::string, const Pieces&);
    Expected expected;
    friend void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.label; }
};

const TGameZQInfo kIntactTags{"YXZQAZFS:1", "9", "", "77"};
constexpr auto kAccepted = std::nullopt;
constexpr auto kRefused = PackageFault::BadStream;  // compared as "refused", whatever the kind

}  // namespace

class DamagedPiece : public testing::TestWithParam<DamageCase> {};

TEST_P(DamagedPiece, IsRefusedOrReadConsistently) {
    const std::string intact = IntactSetup();
    const auto& expected = GetParam().expected;
    auto source = Source(GetParam().damage(intact, Locate(intact)));

    std::optional<PackageContents> contents;
    const auto fault = FaultOf([&] { contents = PackageReader(source).ReadAll(); });
    EXPECT_EQ(Describe(fault), Describe(expected.fault));
    if (contents) {
        ASSERT_EQ(contents->entries.size(), expected.entries);
        std::uint64_t offset = 0;
        for (const auto& entry : contents->entries) {
            EXPECT_TRUE(IsSafeEntryName(entry.name)) << entry.name;
            EXPECT_EQ(entry.offset, offset);
            offset += entry.size;
        }
        EXPECT_EQ(offset, contents->payload.size());
    }

    TGameZQInfo tags;
    const auto tagsFault = FaultOf([&] { tags = ReadPackageTags(source, kSetupName); });
    EXPECT_EQ(Describe(tagsFault), Describe(expected.tagsFault));
    if (!tagsFault) {
        EXPECT_EQ(tags.AZFS, expected.tags.AZFS);
        EXPECT_EQ(tags.AreaID, expected.tags.AreaID);
        EXPECT_EQ(tags.ggtdAddr, expected.tags.ggtdAddr);
        EXPECT_EQ(tags.gameID, expected.tags.gameID);
    }
}

// Cases the layout tests already hold (length fields and tag length that are
// not numbers, oversized tag block, sizes past the file, a changed manifest
// size, an unsafe name, a damaged check value) are not repeated here.
INSTANTIATE_TEST_SUITE_P(
    Pieces, DamagedPiece,
    testing::Values(
        // Manifest bytes.
        DamageCase{"manifest_size_not_a_number",
                   [](std::string b, const Pieces&) { return Put(b, b.find("|15|"), "|1x|"); },
                   {kRefused, 0, kAccepted, kIntactTags}},
        DamageCase{"manifest_quote_swallows_the_line",
                   [](std::string b, const Pieces& p) { return Put(b, p.manifest, "\""); },
                   {kRefused, 0, kAccepted, kIntactTags}},
        DamageCase{"manifest_zero_byte_ends_the_text",
                   [](std::string b, const Pieces&) { return Put(b, b.find("config.ini"), std::string(1, '\0')); },
                   {kRefused, 0, kAccepted, kIntactTags}},
        // Undetectable: the joined line keeps its first file, the empty file
        // drops out, and the sizes still add up.
        DamageCase{"manifest_line_break_turned_separator",
                   [](std::string b, const Pieces&) { return Put(b, b.find("\r\nempty.dat"), "||"); },
                   {kAccepted, 3, kAccepted, kIntactTags}},
        // Payload size field.
        DamageCase{"payload_size_above_2_GiB",
                   [](std::string b, const Pieces& p) { return Put(b, p.payloadSize + 3, "\x80"); },
                   {kRefused, 0, kAccepted, kIntactTags}},
        DamageCase{"payload_size_and_manifest_one_larger_than_the_stream",
                   [](std::string b, const Pieces& p) { return ResizeFirstFile(b, p, '6', '\x46'); },
                   {kRefused, 0, kAccepted, kIntactTags}},
        DamageCase{"payload_size_and_manifest_one_smaller_than_the_stream",
                   [](std::string b, const Pieces& p) { return ResizeFirstFile(b, p, '4', '\x44'); },
                   {kRefused, 0, kAccepted, kIntactTags}},
        // Stream bytes.
        DamageCase{"stream_header_damaged",
                   [](std::string b, const Pieces& p) { return Put(b, p.stream, "\x79"); },
                   {kRefused, 0, kAccepted, kIntactTags}},
        DamageCase{"stream_middle_byte_flipped",
                   [](std::string b, const Pieces& p) {
                       b[(p.stream + p.packageLength) / 2] ^= 0x20;
                       return b;
                   },
                   {kRefused, 0, kAccepted, kIntactTags}},
        DamageCase{"stream_without_its_check_value",
                   [](std::string b, const Pieces& p) {
                       b = Put(b, p.packageLength, Digits(NumberAt(b, p.packageLength) - 4));
                       return b.erase(p.packageLength - 4, 4);
                   },
                   {kRefused, 0, kAccepted, kIntactTags}},
        // The stream must fill the room the length fields give it.
        DamageCase{"bytes_after_the_stream_end",
                   [](std::string b, const Pieces& p) {
                       b = Put(b, p.packageLength, Digits(NumberAt(b, p.packageLength) + 4));
                       return b.insert(p.packageLength, "JUNK");
                   },
                   {kRefused, 0, kAccepted, kIntactTags}},
        // Package length field: the manifest moves against the file.
        DamageCase{"package_length_zero",
                   [](std::string b, const Pieces& p) { return Put(b, p.packageLength, Digits(0)); },
                   {kRefused, 0, kAccepted, kIntactTags}},
        DamageCase{"package_length_one_too_large",
                   [](std::string b, const Pieces& p) {
                       return Put(b, p.packageLength, Digits(NumberAt(b, p.packageLength) + 1));
                   },
                   {kRefused, 0, kAccepted, kIntactTags}},
        DamageCase{"package_length_one_too_small",
                   [](std::string b, const Pieces& p) {
                       return Put(b, p.packageLength, Digits(NumberAt(b, p.packageLength) - 1));
                   },
                   {kRefused, 0, kAccepted, kIntactTags}},
        // Manifest length field: the payload size is read from the wrong place.
        DamageCase{"manifest_length_zero",
                   [](std::string b, const Pieces& p) { return Put(b, p.manifestLength, Digits(0)); },
                   {kRefused, 0, kAccepted, kIntactTags}},
        DamageCase{"manifest_length_one_too_small",
                   [](std::string b, const Pieces& p) {
                       return Put(b, p.manifestLength, Digits(NumberAt(b, p.manifestLength) - 1));
                   },
                   {kRefused, 0, kAccepted, kIntactTags}},
        // Marker: a damaged one is not a marker, so the package reader looks
        // for the length fields where it stands.
        DamageCase{"marker_damaged", [](std::string b, const Pieces& p) { return Put(b, p.marker, "YXZQAZF5"); },
                   {kRefused, 0, kAccepted, {"", "9", "", "77"}}},
        DamageCase{"marker_with_another_last_character",
                   [](std::string b, const Pieces& p) { return Put(b, p.marker + 9, "x"); },
                   {kAccepted, 4, kAccepted, {"YXZQAZFS:x", "9", "", "77"}}},
        DamageCase{"marker_ending_in_a_zero_byte",
                   [](std::string b, const Pieces& p) { return Put(b, p.marker + 9, std::string(1, '\0')); },
                   {kAccepted, 4, kAccepted, {"YXZQAZFS:", "9", "", "77"}}},
        // Tag block: only the tags change; the file name fills the gaps.
        DamageCase{"tag_block_zero_byte",
                   [](std::string b, const Pieces& p) { return Put(b, p.tagBlock + 8, std::string(1, '\0')); },
                   {kAccepted, 4, kAccepted, {"YXZQAZFS:1", "9", "", "345"}}},
        DamageCase{"tag_block_separator_damaged",
                   [](std::string b, const Pieces& p) { return Put(b, p.tagBlock + 5, "/"); },
                   {kAccepted, 4, kAccepted, {"YXZQAZFS:1", "9/t03:77", "", "345"}}},
        // Tag length field: the wrong length misplaces the block and the
        // marker, so the package reader finds no length fields.
        DamageCase{"tag_length_one_too_small",
                   [](std::string b, const Pieces& p) { return Put(b, p.tagLength, "zqlen:0011"); },
                   {kRefused, 0, kAccepted, {"", "12", "", "77"}}},
        DamageCase{"tag_length_one_too_large",
                   [](std::string b, const Pieces& p) { return Put(b, p.tagLength, "zqlen:0013"); },
                   {kRefused, 0, kAccepted, {"", "12", "", "77"}}},
        DamageCase{"tag_length_zero_with_a_block",
                   [](std::string b, const Pieces& p) { return Put(b, p.tagLength, "zqlen:0000"); },
                   {kRefused, 0, kAccepted, {"", "12", "", "345"}}},
        DamageCase{"tag_length_key_in_capitals",
                   [](std::string b, const Pieces& p) { return Put(b, p.tagLength, "ZQLEN"); },
                   {kRefused, 0, kAccepted, {"", "", "", ""}}}),
    [](const auto& info) { return std::string(info.param.label); });

// A name that is not code page 936 text (a lead byte followed by a byte that
// cannot end a double-byte character; every such name is in the name table
// of ManifestTest.cpp) in a whole package: refused before anything is
// inflated.
TEST(DamagedPackage, NamesWithBrokenDoubleBytePairsAreRefused) {
    auto files = Files();
    files[1].name = "okay.dat";
    std::string setup = SetupBytes(files, PackageOptions{'1', kTagBlock});
    setup.replace(setup.find("okay.dat"), 8, "\x81:evil.d");
    auto source = Source(setup);
    EXPECT_EQ(DescribeKind(FaultOf([&] { PackageReader(source).ReadManifest(); })),
              DescribeKind(PackageFault::UnsafeName));
}
