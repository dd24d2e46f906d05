// What the package cannot carry is refused with a message naming the
// culprit, and no output file is left behind.
#include "BuilderFixture.h"

#include "engine/package/PackageWriter.h"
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
        Refusal{"colonInName", {{"a:b.txt", "x"}}, {}, 1, "a:b.txt"},
        Refusal{"asteriskInName", {{"a*b.txt", "x"}}, {}, 1, "a*b.txt"},
        Refusal{"questionMarkInName", {{"sub/a?b.txt", "x"}}, {}, 1, "a?b.txt"},
        Refusal{"lessThanInName", {{"a<b.txt", "x"}}, {}, 1, "a<b.txt"},
        Refusal{"greaterThanInName", {{"a>b.txt", "x"}}, {}, 1, "a>b.txt"},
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
        Refusal{"unknownOption", kGood, {"--speed", "9"}, 2, "--speed"},
        Refusal{"noJobs", kGood, {"--jobs", "0"}, 2, "--jobs 0"},
        Refusal{"jobsNotANumber", kGood, {"--jobs", "two"}, 2, "--jobs two"},
        Refusal{"levelTen", kGood, {"--level", "10"}, 2, "--level 10"},
        Refusal{"negativeLevel", kGood, {"--level", "-1"}, 2, "--level -1"}),
    [](const auto& info) { return std::string(info.param.label); });

// A file time the manifest's DOS stamp cannot hold (the fixture's zone is
// UTC+8) refuses the build and names the file.
TEST_F(BuilderFixture, RefusesFileTimesOutside1980To2043) {
    for (const std::time_t mtime : {std::time_t{315417600} /* 1979-12-31 00:00 */,
                                    std::time_t{2335968000} /* 2044-01-10 00:00 */}) {
        SCOPED_TRACE(mtime);
        fs::remove_all(root_ / "src");
        WriteSource("ok.txt", "ok");
        WriteFile(root_ / "src" / "old.txt", "x", mtime);
        const auto result = Build();
        EXPECT_EQ(result.code, 1);
        EXPECT_NE(result.err.find("old.txt"), std::string::npos) << result.err;
        EXPECT_TRUE(OutFolderEmpty()) << "no output and no temporary file";
    }
    // The last times the stamp holds are taken.
    for (const std::time_t mtime : {std::time_t{315504000} /* 1980-01-01 00:00 */,
                                    std::time_t{2335104000} /* 2043-12-31 00:00 */}) {
        fs::remove_all(root_ / "src");
        WriteFile(root_ / "src" / "edge.txt", "x", mtime);
        EXPECT_EQ(Build().code, 0) << mtime;
    }
}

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

// The format's 2 GiB limits, at the boundary, refused before any file is read.
// Sparse files: the sizes are real, the disk space is not used.
struct SizeLimit {
    const char* label;
    std::vector<std::uint64_t> sizes;
    std::string culprit;
};

void PrintTo(const SizeLimit& value, std::ostream* out) { *out << value.label; }

class BuildSizeLimit : public BuilderFixture, public ::testing::WithParamInterface<SizeLimit> {};

TEST_P(BuildSizeLimit, RefusedBeforeAnyWork) {
    const auto& limit = GetParam();
    for (std::size_t i = 0; i < limit.sizes.size(); ++i) {
        const fs::path file = root_ / "src" / ("part" + std::to_string(i) + ".pak");
        WriteFile(file, "");
        fs::resize_file(file, limit.sizes[i]);
    }
    const auto result = Build();
    EXPECT_EQ(result.code, 1);
    EXPECT_NE(result.err.find(limit.culprit), std::string::npos) << result.err;
    EXPECT_TRUE(OutFolderEmpty()) << "refused before the output was begun";
}

constexpr std::uint64_t kLimit = 0x7FFFFFFF;  // the largest length a package field can hold

INSTANTIATE_TEST_SUITE_P(
    Boundary, BuildSizeLimit,
    ::testing::Values(SizeLimit{"oneFileOfTwoGiB", {kLimit + 1}, "part0.pak: the file is 2 GiB or larger"},
                      SizeLimit{"filesAddingUpToTwoGiB", {kLimit, 1}, "the files add up to 2 GiB or more"},
                      SizeLimit{"manyFilesOneByteOver", {kLimit / 2, kLimit / 2, 2}, "add up to 2 GiB or more"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(PackageLimits, APayloadOfTheLargestSizeIsAccepted) {
    const auto file = [](std::string name, std::uint64_t size) {
        PackageInput input;
        input.name = std::move(name);
        input.dir = "/build/product";
        input.size = size;
        input.content = fs::path("/never/read");
        return input;
    };
    EXPECT_NO_THROW(ValidatePackage({file("a.pak", kLimit - 1), file("b.pak", 1), file("c.dat", 0)}, {}));
    EXPECT_NO_THROW(ValidatePackage({file("a.pak", kLimit)}, {}));
    EXPECT_THROW(ValidatePackage({file("a.pak", kLimit), file("b.pak", 1)}, {}), PackageRefused);
}

TEST_F(BuilderFixture, SaysWhenTheOutputFolderDoesNotExist) {
    WriteSource("a.txt", "a");
    const fs::path missing = root_ / "out" / "\xE8\xBE\x93\xE5\x87\xBA";  // 输出
    const auto result = Run({"build", "--stub", stub_, "--from", Src(), "--out", (missing / "Setup.exe").string()});
    EXPECT_EQ(result.code, 1);
    EXPECT_EQ(result.err, "setup-package: " + missing.string() + ": the folder for --out does not exist\n");
    EXPECT_TRUE(OutFolderEmpty());
}

}  // namespace
}  // namespace vx::test
