// What the package cannot carry is refused with a message naming the
// culprit, and no output file is left behind.
#include "BuilderFixture.h"

#include "tools/setup-package/TempOutput.h"

namespace vx::test {
namespace {

struct Refusal {
    const char* label;
    std::vector<std::pair<std::string, std::string>> sources;  // relative path, content
    std::vector<std::string> options;
    int code;
    std::string culprit;  // part of the message
};

void PrintTo(const Refusal& value, std::ostream* out) { *out << value.label; }

class BuildRefusal : public BuilderFixture, public ::testing::WithParamInterface<Refusal> {};

TEST_P(BuildRefusal, FailsWithoutOutput) {
    const auto& refusal = GetParam();
    for (const auto& [path, content] : refusal.sources) WriteSource(path, content);
    const auto result = Build(refusal.options);
    EXPECT_EQ(result.code, refusal.code);
    EXPECT_EQ(result.err.rfind("setup-package: ", 0), 0u) << result.err;
    EXPECT_NE(result.err.find(refusal.culprit), std::string::npos) << result.err;
    EXPECT_TRUE(OutFolderEmpty()) << "no output and no temporary file";
}

const std::vector<std::pair<std::string, std::string>> kGood = {{"ok.txt", "ok"}};

INSTANTIATE_TEST_SUITE_P(
    Cases, BuildRefusal,
    ::testing::Values(
        Refusal{"doubleQuoteInName", {{"ok.txt", "ok"}, {"sub/a\"b.txt", "x"}}, {}, 1, "a\"b.txt"},
        Refusal{"singleQuoteInName", {{"it's.txt", "x"}}, {}, 1, "it's.txt"},
        Refusal{"barInName", {{"a|b.txt", "x"}}, {}, 1, "a|b.txt"},
        Refusal{"backslashInName", {{"a\\b.txt", "x"}}, {}, 1, "a\\b.txt"},
        Refusal{"emojiName", {{"\xF0\x9F\x98\x80.txt", "x"}}, {}, 1, "code page 936"},
        Refusal{"namesDifferingInCase", {{"Read.me", "1"}, {"READ.ME", "2"}}, {}, 1, "letter case"},
        Refusal{"emptyFolder", {}, {}, 1, "holds no files"},
        Refusal{"tagBlock1024", kGood, {"--tag", "t01:" + std::string(1020, 'x')}, 1, "1024"},
        Refusal{"barInTag", kGood, {"--tag", "t01:9|t03:1"}, 1, "t01:9|t03:1"},
        Refusal{"quoteInTag", kGood, {"--tag", "t01:\"9\""}, 1, "t01:\"9\""},
        Refusal{"tagNotInCp936", kGood, {"--tag", "t01:\xF0\x9F\x98\x80"}, 1, "code page 936"},
        Refusal{"emptyTag", kGood, {"--tag", ""}, 1, "empty --tag"},
        Refusal{"twoDigitMode", kGood, {"--mode", "12"}, 2, "--mode 12"},
        Refusal{"letterMode", kGood, {"--mode", "a"}, 2, "--mode a"},
        Refusal{"missingValue", kGood, {"--tag"}, 2, "missing value of --tag"},
        Refusal{"unknownOption", kGood, {"--level", "9"}, 2, "--level"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(BuilderFixture, RefusesAStubThatAlreadyHasAPackage) {
    WriteSource("a.txt", "a");
    ASSERT_EQ(Build().code, 0);
    const fs::path packaged = root_ / "Packaged.exe";
    fs::rename(Out(), packaged);
    const auto result = Run({"build", "--stub", packaged, "--from", Src(), "--out", Out()});
    EXPECT_EQ(result.code, 1);
    EXPECT_NE(result.err.find("already has a package; use the bare setup program"), std::string::npos);
    EXPECT_TRUE(OutFolderEmpty());
}

TEST_F(BuilderFixture, RefusesToWriteOverTheStub) {
    WriteSource("a.txt", "a");
    const auto result = Run({"build", "--stub", stub_, "--from", Src(), "--out", (root_ / "." / "Install.exe").string()});
    EXPECT_EQ(result.code, 1);
    EXPECT_NE(result.err.find("--stub"), std::string::npos) << result.err;
    EXPECT_EQ(ReadBytes(stub_), StubBytes());
}

TEST_F(BuilderFixture, RefusedBuildKeepsAnEarlierOutput) {
    WriteFile(Out(), "earlier build");
    WriteSource("bad|name", "x");
    EXPECT_EQ(Build().code, 1);
    EXPECT_EQ(ReadBytes(Out()), "earlier build");
    EXPECT_EQ(std::distance(fs::directory_iterator(root_ / "out"), fs::directory_iterator()), 1);
}

TEST_F(BuilderFixture, TempOutputAppearsOnlyOnCommit) {
    const fs::path target = root_ / "out" / "Setup.exe";
    WriteFile(target, "old");
    {
        tool::TempOutput dropped(target);
        dropped.Stream() << "half";
        EXPECT_TRUE(fs::exists(dropped.TempPath()));
        EXPECT_EQ(dropped.TempPath().parent_path(), target.parent_path());
    }
    EXPECT_EQ(ReadBytes(target), "old");
    EXPECT_EQ(std::distance(fs::directory_iterator(root_ / "out"), fs::directory_iterator()), 1);

    tool::TempOutput kept(target);
    kept.Stream() << "new";
    kept.Commit();
    EXPECT_EQ(ReadBytes(target), "new");
    EXPECT_EQ(std::distance(fs::directory_iterator(root_ / "out"), fs::directory_iterator()), 1);
}

}  // namespace
}  // namespace vx::test
