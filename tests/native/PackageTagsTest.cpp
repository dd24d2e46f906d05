#include "startup/PackageTags.h"

#include <gtest/gtest.h>

#include "PackageFixture.h"
#include "base/PackageError.h"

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
    // Marker only: tags from the file name alone.
    auto info = TagsOf("YXZQAZFS:2", "Setup-12_345.exe");
    EXPECT_EQ(info.AZFS, "YXZQAZFS:2");
    EXPECT_EQ(info.AreaID, "12");
    EXPECT_EQ(info.gameID, "345");
    EXPECT_EQ(info.ggtdAddr, "");

    // The example trailer: marker, "t01:9", "zqlen:0005".
    info = TagsOf("YXZQAZFS:1t01:9zqlen:0005", "Setup-12_345.exe");
    EXPECT_EQ(info.AZFS, "YXZQAZFS:1");
    EXPECT_EQ(info.AreaID, "9");
    EXPECT_EQ(info.gameID, "345");

    // Tags without a marker.
    info = TagsOf("0000000000t03:xzqlen:0005", "Setup.exe");
    EXPECT_EQ(info.AZFS, "");
    EXPECT_EQ(info.gameID, "x");

    // Zero tag length with a marker in front: the marker is at L - 20.
    info = TagsOf("YXZQAZFS:1zqlen:0000", "Setup-4_5.exe");
    EXPECT_EQ(info.AZFS, "YXZQAZFS:1");
    EXPECT_EQ(info.AreaID, "4");

    // No trailer: nothing, not even the file name.
    info = TagsOf("00000000000000000000", "Setup-12_345.exe");
    EXPECT_EQ(info.AZFS, "");
    EXPECT_EQ(info.AreaID, "");
    EXPECT_EQ(info.gameID, "");
}

TEST(ReadPackageTags, MalformedTagLengthIsAnError) {
    for (const std::string tail : {"t01:9zqlen:00x5", "t01:9zqlen:1024", "zqlen:0900"}) {
        auto source = Source(tail);
        EXPECT_THROW(ReadPackageTags(source, "Setup.exe"), PackageError) << tail;
    }
}
