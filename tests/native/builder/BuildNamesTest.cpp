// The builder judges names by the shared table: a refusal names every
// culprit at once, before anything is compressed, and leaves no output.
#include "BuilderFixture.h"

#include "../WindowsNameCases.h"
#include "tools/setup-package/VisibleText.h"

namespace vx::test {
namespace {

class BuildNames : public BuilderFixture, public ::testing::WithParamInterface<WindowsNameCase> {};

TEST_P(BuildNames, RefusesWhatWindowsCannotHold) {
    const auto& c = GetParam();
    if (!c.onLinuxToo) GTEST_SKIP() << "a Linux folder cannot hold these names";
    for (std::string name : c.names) {
        for (auto& ch : name)
            if (ch == '\\') ch = '/';
        WriteSource(name, "x");
    }
    const auto result = Build();
    if (c.accepted) {
        EXPECT_EQ(result.code, 0) << result.err;
        return;
    }
    EXPECT_EQ(result.code, 1);
    // The builder spells control characters out ("a\\tb.txt").
    for (const auto& culprit : c.culprits)
        EXPECT_NE(result.err.find(tool::VisibleText(culprit)), std::string::npos) << result.err;
    EXPECT_TRUE(OutFolderEmpty());
}

INSTANTIATE_TEST_SUITE_P(Table, BuildNames, ::testing::ValuesIn(WindowsNameCases()),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace vx::test
