#include "base/VersionText.h"

#include <gtest/gtest.h>

using namespace vx;

TEST(VersionText, FormatsThirdNumberBlankPadded) {
    EXPECT_EQ(FormatVersionText(0x00010002, 0x04610000), "1.2.1121.0");
    EXPECT_EQ(FormatVersionText(0x00010002, 0x00050000), "1.2.   5.0");
    EXPECT_EQ(FormatVersionText(0x00010002, 0x30390007), "1.2.12345.7");
    EXPECT_EQ(FormatVersionText(0xFFFF000A, 0x0000FFFF), "65535.10.   0.65535");
}

TEST(VersionText, ParsesWhatItFormatsAndNothingElse) {
    for (const auto& v : {VersionNumbers{0x00010002, 0x04610000}, VersionNumbers{0x00010002, 0x00050000},
                          VersionNumbers{0xFFFFFFFF, 0xFFFFFFFF}, VersionNumbers{}})
        EXPECT_EQ(ParseVersionText(FormatVersionText(v)), v) << FormatVersionText(v);
    EXPECT_EQ(ParseVersionText("1.2.1122.0"), (VersionNumbers{0x00010002, 0x04620000}));
    for (const char* text : {"0", "", "1.2.3", "1.2.3.4.5", "1.2.3.65536", "1.2..4", "1.2.3.4 ", "1,2,3,4", "v1.2.3.4",
                             "1.2.3.-4", " .1.2.3"})
        EXPECT_FALSE(ParseVersionText(text)) << '"' << text << '"';
}

// The installed-copy check's order: four numbers, first to last.
TEST(VersionText, ComparesTheFourNumbers) {
    struct Case {
        std::string a, b;
        int sign;
    };
    const Case cases[] = {
        {"1.2.1121.0", "1.2.1121.0", 0},
        {"1.2.1120.0", "1.2.1121.0", -1},
        {"1.2.1121.0", "1.2.1121.1", -1},   // the fourth number counts
        {"1.10.   0.0", "1.2.1121.0", 1},   // numbers, not characters: minor 10 is newer than 2
        {"2.0.   0.0", "1.65535.65535.65535", 1},
        {"1.2.   9.0", "1.2.  10.0", -1},   // blanks of the third number
        {"1.2.   5.0", "1.2.5.0", 0},       // with or without them
        {"1.2.12345.0", "1.2.9999.0", 1},   // a fifth digit
        {"0", "1.2.1121.0", -1},            // no version information: older than any release
        {"0", "0.0.   0.0", 0},
        {"0", "0", 0},
    };
    for (const auto& c : cases) {
        const int result = CompareVersionText(c.a, c.b);
        EXPECT_EQ((result > 0) - (result < 0), c.sign) << c.a << " vs " << c.b;
        const int reverse = CompareVersionText(c.b, c.a);
        EXPECT_EQ((reverse > 0) - (reverse < 0), -c.sign) << c.b << " vs " << c.a;
    }
}
