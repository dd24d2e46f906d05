#include "run/PackageTags.h"

#include <gtest/gtest.h>

#include "base/PackageError.h"
#include "PackageFixture.h"

using namespace vx;
using namespace vx::test;

struct FallbackCase {
    std::string fileName;
    std::string block;
    std::string areaID;
    std::string gameID;
};

TEST(ParseTagBlock, FileNameFallback) {
    const FallbackCase cases[] = {
        {"Setup-12_345.exe", "", "12", "345"},
        {"Setup-12_345.exe", "t01:9", "9", "345"},
        {"Setup-3_77_8.exe", "", "3", "77_8"},
        {"Setup_x-3.exe", "", "", "3"},
        {"Setup.exe", "t01:9", "9", ""},
        {"C:\\Users\\me\\Downloads\\Setup-12_345.exe", "", "12", "345"},
        {"Setup-12_345.exe", "t01:|t03:", "12", "345"},  // empty values leave room for the fallback
        {"Setup-1_2.exe", "T01:9", "1", "2"},            // keys are case-sensitive
        {"Setup-12.exe", "", "", ""},                    // no "_": no fallback
        {"Setup-\x81_1.exe", "", "\x81", "1"},           // byte search, even inside a character
        // "誠" is D5 5C: its second byte is no folder separator.
        {"Setup-9_\xD5\x5C.exe", "", "9", "\xD5\x5C"},
        {"C:\\\xD5\x5C\\Setup-9_\xD5\x5C.exe", "", "9", "\xD5\x5C"},
    };
    for (const auto& c : cases) {
        TGameZQInfo info;
        ParseTagBlock(info, c.block, c.fileName);
        EXPECT_EQ(info.AreaID, c.areaID) << c.fileName << " / " << c.block;
        EXPECT_EQ(info.gameID, c.gameID) << c.fileName << " / " << c.block;
    }
}

TEST(ParseTagBlock, LaterTagWinsAndUnknownItemsAreIgnored) {
    TGameZQInfo info;
    ParseTagBlock(info, "t01:1|t02:http://x|t01:2|t0|zz:9|t03:g", "Setup.exe");
    EXPECT_EQ(info.AreaID, "2");
    EXPECT_EQ(info.ggtdAddr, "http://x");
    EXPECT_EQ(info.gameID, "g");
}

namespace {
TGameZQInfo TagsOf(const std::string& tail, const std::string& fileName) {
    auto source = Source(std::string(100, 'S') + tail);
    return ReadPackageTags(source, fileName);
}
}  // namespace

TEST(ReadPackageTags, EveryTrailerShape) {
    struct Case {
        const char* shape;
        std::string tail;  // the setup file's last bytes
        std::string fileName;
        std::string azfs, areaID, gameID;
    };
    const Case cases[] = {
        {"marker only: tags from the file name alone", "YXZQAZFS:2", "Setup-12_345.exe", "YXZQAZFS:2", "12", "345"},
        {"marker, \"t01:9\", \"zqlen:0005\"", "YXZQAZFS:1t01:9zqlen:0005", "Setup-12_345.exe", "YXZQAZFS:1", "9",
         "345"},
        {"tags without a marker", "0000000000t03:xzqlen:0005", "Setup.exe", "", "", "x"},
        {"zero tag length after a marker: the marker is at L - 20", "YXZQAZFS:1zqlen:0000", "Setup-4_5.exe",
         "YXZQAZFS:1", "4", "5"},
        {"no trailer: nothing, not even the file name", "00000000000000000000", "Setup-12_345.exe", "", "", ""},
    };
    for (const auto& c : cases) {
        const auto info = TagsOf(c.tail, c.fileName);
        EXPECT_EQ(info.AZFS, c.azfs) << c.shape;
        EXPECT_EQ(info.AreaID, c.areaID) << c.shape;
        EXPECT_EQ(info.gameID, c.gameID) << c.shape;
        EXPECT_EQ(info.ggtdAddr, "") << c.shape;
    }
}

TEST(ReadPackageTags, MalformedTagLengthIsAnError) {
    for (const std::string tail : {"t01:9zqlen:00x5", "t01:9zqlen:1024", "zqlen:0900"}) {
        auto source = Source(tail);
        EXPECT_THROW(ReadPackageTags(source, "Setup.exe"), PackageError) << tail;
    }
}
