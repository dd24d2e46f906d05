#include "engine/package/Manifest.h"

#include <gtest/gtest.h>

#include "base/PackageError.h"

using namespace vx;

TEST(ManifestLines, SplitAtEveryKindOfLineBreak) {
    using Lines = std::vector<std::string>;
    EXPECT_EQ(SplitManifestLines("a\r\nb\r\n"), (Lines{"a", "b"}));
    EXPECT_EQ(SplitManifestLines("a\rb\nc"), (Lines{"a", "b", "c"}));
    EXPECT_EQ(SplitManifestLines("a\r\n\r\nb"), (Lines{"a", "", "b"}));
    EXPECT_EQ(SplitManifestLines(std::string("a\r\nb\0c\r\n", 8)), (Lines{"a", "b"}));
    EXPECT_EQ(SplitManifestLines(""), Lines{});
}

TEST(ManifestEntries, TakeFieldsByPositionAndChainOffsets) {
    const auto entries = ParseManifest("a.exe|C:\\src|10|1098155752\r\nsub\\b.txt|C:\\src|0|5\r\nc|C:\\src|7\r\n", 17);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].name, "a.exe");
    EXPECT_EQ(entries[0].stamp, 1098155752u);
    EXPECT_EQ(entries[1].offset, 10u);
    EXPECT_EQ(entries[1].size, 0u);
    EXPECT_EQ(entries[2].offset, 10u);
    EXPECT_FALSE(entries[2].stamp.has_value());  // a missing stamp fails only that entry
}

TEST(ManifestEntries, RefuseWhatCannotBeExtracted) {
    struct Case {
        std::string text;
        std::uint32_t payload;
        PackageFault fault;
    };
    const Case cases[] = {
        {"a|dir\r\n", 0, PackageFault::BadManifest},          // no size
        {"a|dir|x1|5\r\n", 0, PackageFault::BadManifest},     // size not a number
        {"a|dir|-1|5\r\n", 0, PackageFault::BadManifest},     // negative size
        {"\r\n\r\na|d|0|1\r\n", 0, PackageFault::BadManifest},  // empty line
        {"a|d|5|1\r\n", 4, PackageFault::SizeMismatch},       // reads past the payload
        {"a|d|5|1\r\n", 6, PackageFault::SizeMismatch},       // does not use all of it
        {"..\\a|d|0|1\r\n", 0, PackageFault::UnsafeName},
        {"a|d|2147483648|1\r\n", 0x80000000u, PackageFault::BadManifest},  // a file of 2 GiB
    };
    for (const auto& c : cases) {
        try {
            ParseManifest(c.text, c.payload);
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const PackageError& error) {
            EXPECT_EQ(error.Fault(), c.fault) << c.text << ": " << error.what();
        }
    }
}

// The largest size and stamp the format holds are taken; one more is no size
// (the line is refused) or no stamp (only that entry fails).
TEST(ManifestEntries, TakeTheLargestSizeAndStampBelow2GiB) {
    const auto largest = ParseManifest("a|d|2147483647|2147483647\r\n", 0x7FFFFFFFu);
    ASSERT_EQ(largest.size(), 1u);
    EXPECT_EQ(largest[0].size, 0x7FFFFFFFu);
    EXPECT_EQ(largest[0].stamp, 0x7FFFFFFFu);
    const auto noStamp = ParseManifest("a|d|0|2147483648\r\n", 0);
    ASSERT_EQ(noStamp.size(), 1u);
    EXPECT_FALSE(noStamp[0].stamp.has_value());
}

TEST(ManifestEntries, NamesMustStayInsideTheTargetFolder) {
    const std::pair<std::string, bool> cases[] = {
        {"VazErevor.exe", true},
        {"data\\maps\\one.map", true},
        {"a..b\\c..", true},
        {"\xB0\xB2\xD7\xB0.txt", true},
        {"a\x81\x5C..", true},  // the 0x5C is the second byte of a character, not a separator
        {"..\\evil.dll", false},
        {"data\\..\\..\\evil.dll", false},
        {"data/../evil.dll", false},
        {"a\\.\\b", false},
        {"a\\... \\b", false},
        {"\\Windows\\evil.dll", false},
        {"/etc/x", false},
        {"C:\\Windows\\evil.dll", false},
        {"C:evil.dll", false},
        {"VazErevor.exe:stream", false},
        {"", false},
        {"..", false},
        // Found by fuzzing: a lead byte followed by a byte that cannot end a
        // double-byte character (here ":" and "/") was stepped over as one
        // character, so the name passed although Windows may read the ":" or
        // "/" on its own. Such names are not code page 936 text.
        {"\x81:stream", false},
        {"a\x81:b", false},
        {"x\x81/..\\evil.dll", false},
        {"name\x81", false},  // lead byte without its second byte
        {"a\x81\x7F" "b", false},
        {"\xB0\xB2\\\x81\x40" "b", true},  // well-formed characters pass
    };
    for (const auto& [name, safe] : cases) EXPECT_EQ(IsSafeEntryName(name), safe) << name;
}
