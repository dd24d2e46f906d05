// Rules of the install run that need no Windows: progress values and the
// matching of running programs by image name.
#include <gtest/gtest.h>

#include "engine/package/Progress.h"
#include "system/ImageName.h"

using namespace vx;

TEST(ProgressPercent, RoundsHalvesToEven) {
    const int nine[] = {0, 11, 22, 33, 44, 56, 67, 78, 89};
    for (std::size_t i = 0; i < 9; ++i) EXPECT_EQ(ProgressPercent(i, 9), nine[i]) << i;
    const int eight[] = {0, 12, 25, 38, 50, 62, 75, 88};  // 12.5 -> 12, 37.5 -> 38, 62.5 -> 62, 87.5 -> 88
    for (std::size_t i = 0; i < 8; ++i) EXPECT_EQ(ProgressPercent(i, 8), eight[i]) << i;
}

TEST(MatchesImageName, ComparesFileNamePartWithoutAsciiCase) {
    struct Case {
        const char* image;
        const char* wanted;
        bool match;
    };
    const Case cases[] = {
        {"VazErevor.exe", "VazErevor.exe", true},
        {"VAZEREVOR.EXE", "VazErevor.exe", true},
        {"C:\\Program Files\\ZORozizir\\vazerevor.exe", "VazErevor.exe", true},
        {"\\??\\C:VazErevor.exe", "VazErevor.exe", true},
        {"VazErevor.exe ", "VazErevor.exe", false},   // no trimming
        {"VazErevor.exe.bak", "VazErevor.exe", false},
        {"zqbupd.exe", "VazErevor.exe", false},
        {"\xC3\x80.exe", "\xC3\xA0.exe", false},      // only a-z fold
        {"\xB0\xB2.exe", "\xB0\xB2.EXE", true},
    };
    for (const auto& c : cases) EXPECT_EQ(MatchesImageName(c.image, c.wanted), c.match) << c.image;
}
