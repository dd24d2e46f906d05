// The manifest's DOS date-time stamps: the bit fields worked out by hand for
// the first and last times the format holds and for a time of the tests'
// packages, and the times it cannot hold.
#include "engine/package/DosDateTime.h"

#include <gtest/gtest.h>

using vx::CivilTime;

namespace {

struct StampCase {
    const char* label;
    CivilTime time;
    std::uint32_t stamp;  // (year - 1980) << 25 | month << 21 | day << 16 | hour << 11 | minute << 5 | second / 2
};
void PrintTo(const StampCase& c, std::ostream* out) { *out << c.label; }

class DosStamp : public testing::TestWithParam<StampCase> {};

TEST_P(DosStamp, EncodesAndDecodesTheBitFields) {
    const StampCase& c = GetParam();
    EXPECT_EQ(vx::EncodeDosDateTime(c.time), c.stamp);
    const CivilTime back = vx::DecodeDosDateTime(c.stamp);
    EXPECT_EQ(back.year, c.time.year);
    EXPECT_EQ(back.month, c.time.month);
    EXPECT_EQ(back.day, c.time.day);
    EXPECT_EQ(back.hour, c.time.hour);
    EXPECT_EQ(back.minute, c.time.minute);
    EXPECT_EQ(back.second, c.time.second);
}

INSTANTIATE_TEST_SUITE_P(
    Times, DosStamp,
    testing::Values(StampCase{"first", {1980, 1, 1, 0, 0, 0}, 0x00210000u},
                    StampCase{"sample", {2012, 11, 20, 16, 55, 16}, 1098155752u},
                    StampCase{"leap_day", {2024, 2, 29, 12, 30, 58}, (44u << 25) | (2u << 21) | (29u << 16) |
                                                                         (12u << 11) | (30u << 5) | 29u},
                    StampCase{"last", {2043, 12, 31, 23, 59, 58}, 0x7F9FBF7Du}),
    [](const auto& info) { return std::string(info.param.label); });

// Before 1980 the year field would be negative; from 2044 the stamp no
// longer fits a signed 32-bit number.
TEST(DosStamp, TimesOutsideTheFormatAreRefused) {
    for (const CivilTime& time : {CivilTime{1979, 12, 31, 23, 59, 58}, CivilTime{1900, 1, 1, 0, 0, 0},
                                  CivilTime{2044, 1, 1, 0, 0, 0}, CivilTime{2107, 12, 31, 23, 59, 58}})
        EXPECT_EQ(vx::EncodeDosDateTime(time), std::nullopt) << time.year;
}

}  // namespace
