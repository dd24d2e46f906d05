#include "startup/VersionText.h"

#include <gtest/gtest.h>

using namespace vx;

TEST(VersionText, FormatsThirdNumberBlankPadded) {
    EXPECT_EQ(FormatVersionText(0x00010002, 0x04610000), "1.2.1121.0");
    EXPECT_EQ(FormatVersionText(0x00010002, 0x00050000), "1.2.   5.0");
    EXPECT_EQ(FormatVersionText(0x00010002, 0x30390007), "1.2.12345.7");
    EXPECT_EQ(FormatVersionText(0xFFFF000A, 0x0000FFFF), "65535.10.   0.65535");
}

TEST(VersionText, ComparesByteWise) {
    struct Case {
        std::string a, b;
        int sign;
    };
    const Case cases[] = {
        {"1.2.1121.0", "1.2.1121.0", 0},
        {"1.2.1120.0", "1.2.1121.0", -1},
        {"1.10.   0.0", "1.2.1121.0", -1},  // characters, not numbers
        {"0", "1.2.1121.0", -1},
        {"1.2.1121.0", "1.2.1121.0.1", -1},  // a start of the other is less
        {"1.2.   9.0", "1.2.  10.0", -1},    // padding compares small numbers by value
        {"\xB0", "a", 1},                    // bytes are unsigned
    };
    for (const auto& c : cases) {
        const int result = CompareVersionText(c.a, c.b);
        EXPECT_EQ((result > 0) - (result < 0), c.sign) << c.a << " vs " << c.b;
        EXPECT_EQ((CompareVersionText(c.b, c.a) > 0) - (CompareVersionText(c.b, c.a) < 0), -c.sign);
    }
}
