#include "wizard/PathRules.h"

#include <gtest/gtest.h>

using vx::InstallFolderFor;

TEST(PathRules, FolderTheOptionsPageInstallsInto) {
    const std::pair<std::string, std::optional<std::string>> cases[] = {
        {"D:\\Games", "D:\\Games\\ZORozizir"},
        {"D:\\Games\\", "D:\\Games\\ZORozizir"},
        {"D:\\", "D:\\ZORozizir"},
        {"D:\\zorozizir", "D:\\zorozizir"},
        {"D:\\MyZORozizir", "D:\\MyZORozizir"},  // only the last nine characters count
        {"D:\\Games\\\\", "D:\\Games\\\\ZORozizir"},  // only one separator is removed
        {"D:\\ZORozizir\\", "D:\\ZORozizir"},
        {"\\\\server\\share", "\\\\server\\share\\ZORozizir"},
        {"D:\\\xB0\x5C", "D:\\\xB0\x5C\\ZORozizir"},  // 0x5C ends a double-byte character, not a separator
        {"", std::nullopt},
        {"Games", std::nullopt},  // relative: refused rather than resolved against some folder
        {"D:Games", std::nullopt},
        {"\\Games", std::nullopt},
    };
    for (const auto& [typed, folder] : cases) EXPECT_EQ(InstallFolderFor(typed), folder) << typed;
}
