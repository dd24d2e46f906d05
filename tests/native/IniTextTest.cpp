// The settings file is edited as the system's profile writer edits it.
#include "base/IniText.h"

#include <gtest/gtest.h>

namespace vx {
namespace {

TEST(IniText, SetsOneKeyAndKeepsTheRest) {
    struct Case {
        const char* label;
        std::string before;
        std::string after;
    };
    const Case cases[] = {
        {"new file", "", "[zqwebuserInfo]\r\nareaID=7\r\n"},
        {"replaces the value, any case",
         "; player's\r\n[ZQWEBUSERINFO]\r\nAreaId = 1\r\nname=\xD5\xC5\r\n",
         "; player's\r\n[ZQWEBUSERINFO]\r\nareaID=7\r\nname=\xD5\xC5\r\n"},
        {"adds the key after the section's last line",
         "[zqwebuserInfo]\r\nname=a\r\n\r\n[other]\r\nareaID=3\r\n",
         "[zqwebuserInfo]\r\nname=a\r\nareaID=7\r\n\r\n[other]\r\nareaID=3\r\n"},
        {"adds the section at the end", "[video]\r\nfull=1", "[video]\r\nfull=1\r\n[zqwebuserInfo]\r\nareaID=7\r\n"},
        {"lone line feeds", "[zqwebuserInfo]\nareaID=1\n", "[zqwebuserInfo]\r\nareaID=7\r\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(SetIniValue(c.before, "zqwebuserInfo", "areaID", "7"), c.after) << c.label;
}

}  // namespace
}  // namespace vx
