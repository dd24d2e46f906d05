// What the package cannot carry is refused up front with a message naming
// the culprit, and no output file is left behind; what a vendor should know
// about is said as a warning.
#include "BuilderFixture.h"

#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <map>
#include <set>

#include "engine/package/PackageWriter.h"
#include "tools/setup-package/TempOutput.h"

namespace vx::test {
namespace {

// One row per case: what the source folder and the stub hold, the options,
// and what the builder must answer. Refusals (exit 1 or 2) leave no output
// and no temporary file; warnings (exit 0) come with a complete output.
struct Refusal {
    const char* label;
    std::vector<std::pair<std::string, std::string>> sources;  // relative path, content
    std::vector<std::string> options;  // "{root}" and "{src}" stand for the scratch and source folders
    int code;
    std::string culprit;  // part of the message
    std::vector<std::string> alsoSaid = {};  // further parts, for messages that list several things
    std::function<void(const fs::path& root)> arrange = nullptr;  // links, times, stubs ...
};

void PrintTo(const Refusal& value, std::ostream* out) { *out << value.label; }

class BuildRefusal : public BuilderFixture, public ::testing::WithParamInterface<Refusal> {
protected:
    // The default --stub, --from and --out, replaced by the row's own.
    std::vector<std::string> Arguments(const std::vector<std::string>& options) const {
        std::vector<std::string> args = {"build"};
        std::vector<std::string> rest;
        std::map<std::string, std::string> paths = {{"--stub", stub_}, {"--from", Src()}, {"--out", Out()}};
        for (std::size_t i = 0; i < options.size(); ++i) {
            std::string value = i + 1 < options.size() ? Expand(options[i + 1]) : "";
            if (paths.count(options[i]) && i + 1 < options.size()) {
                paths[options[i]] = value;
                ++i;
            } else {
                rest.push_back(Expand(options[i]));
            }
        }
        for (const auto& [option, path] : paths) args.insert(args.end(), {option, path});
        args.insert(args.end(), rest.begin(), rest.end());
        return WithRelease(args);
    }
    std::set<fs::path> OutFolderListing() const {
        std::set<fs::path> paths;
        for (const auto& entry : fs::directory_iterator(root_ / "out")) paths.insert(entry.path());
        return paths;
    }
    std::string Expand(std::string text) const {
        for (const auto& [key, value] : {std::pair<std::string, std::string>{"{root}", root_.string()}, {"{src}", Src()}})
            for (auto at = text.find(key); at != std::string::npos; at = text.find(key)) text.replace(at, key.size(), value);
        return text;
    }
};

TEST_P(BuildRefusal, RefusedUpFrontOrWarned) {
    const auto& refusal = GetParam();
    for (const auto& [path, content] : refusal.sources) WriteSource(path, content);
    if (refusal.arrange) refusal.arrange(root_);
    const auto before = OutFolderListing();
    const auto result = Run(Arguments(refusal.options));
    EXPECT_EQ(result.code, refusal.code) << result.err;
    EXPECT_EQ(result.err.rfind("setup-package: ", 0), 0u) << result.err;
    for (const auto& part : refusal.alsoSaid) EXPECT_NE(result.err.find(part), std::string::npos) << result.err;
    EXPECT_NE(result.err.find(refusal.culprit), std::string::npos) << result.err;
    if (refusal.code != 0) EXPECT_EQ(OutFolderListing(), before) << "no output and no temporary file";
    else EXPECT_EQ(result.out.rfind("wrote ", 0), 0u) << result.err;
}

const std::vector<std::pair<std::string, std::string>> kGood = {{"ok.txt", "ok"}};
const std::vector<std::pair<std::string, std::string>> kProduct = {{"VazErevor.exe", "main"}};

// Arrangements for the rows below.
auto Stub(std::function<void(std::string&)> change) {
    return [change](const fs::path& root) {
        std::string stub = SetupStubImage();
        change(stub);
        std::ofstream(root / "Install.exe", std::ios::binary | std::ios::trunc) << stub;
    };
}
auto Link(std::string target, std::string link) {
    return [target, link](const fs::path& root) { fs::create_symlink(target, root / "src" / link); };
}
auto Dated(std::string file, std::time_t time) {
    return [file, time](const fs::path& root) {
        fs::last_write_time(root / "src" / file,
                            std::chrono::file_clock::from_sys(std::chrono::system_clock::from_time_t(time)));
    };
}
void ReadOnlyOutput(const fs::path& root) {
    std::ofstream(root / "out" / "Setup.exe") << "earlier";
    fs::permissions(root / "out" / "Setup.exe", fs::perms::owner_read | fs::perms::group_read);
}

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
        Refusal{"negativeLevel", kGood, {"--level", "-1"}, 2, "--level -1"},
        // Every refused name at once, each with its own reason, a CR shown.
        Refusal{"everyRefusedNameListed",
                {{"ok.txt", "ok"}, {"a|b.txt", "x"}, {"sub/it's.txt", "x"}, {"Cr\r", "x"}, {"S\xC3\xB8ren.txt", "x"}},
                {}, 1, "cannot pack 4 files:",
                {"a|b.txt: the name contains \"|\"", "it's.txt: the name contains a quote", "Cr\\r: the name holds a control character",
                 "S\xC3\xB8ren.txt: the name has a character outside code page 936 (\"\xC3\xB8\")"}},
        Refusal{"pipe", kGood, {}, 1, "fifo: not a regular file",
                {}, [](const fs::path& root) { ASSERT_EQ(mkfifo((root / "src" / "fifo").c_str(), 0600), 0); }},
        // Tags the setup would ignore, and a tag given twice.
        Refusal{"tagInCapitals", kGood, {"--tag", "T01:9"}, 1, "--tag T01:9: the setup reads only t01:"},
        Refusal{"tagWithEquals", kGood, {"--tag", "t01=9"}, 1, "--tag t01=9: the setup reads only"},
        Refusal{"tagWithoutKey", kGood, {"--tag", "foo"}, 1, "--tag foo: the setup reads only"},
        Refusal{"tagTwice", kGood, {"--tag", "t01:9", "--tag", "t01:7"}, 1, "--tag t01:7: t01 is given twice (first as t01:9)"},
        Refusal{"optionTwice", kGood, {"--mode", "2", "--mode", "1"}, 2, "--mode is given twice"},
        Refusal{"fromTwice", kGood, {"--level", "1", "--level", "1"}, 2, "--level is given twice"},
        Refusal{"emptyExclude", kGood, {"--exclude", ""}, 2, "--exclude needs a pattern"},
        // The stub must be the bare x86-64 setup program.
        Refusal{"textStub", kProduct, {}, 1, "Install.exe: not a Windows program",
                {}, [](const fs::path& root) { std::ofstream(root / "Install.exe") << "echo hello\n"; }},
        Refusal{"emptyStub", kProduct, {}, 1, "Install.exe: the file is empty",
                {}, [](const fs::path& root) { std::ofstream(root / "Install.exe", std::ios::trunc); }},
        Refusal{"i386Stub", kProduct, {}, 1, "for 32-bit x86 (i386), not the x86-64 setup program",
                {}, Stub([](std::string& s) { PutLe16(s, kMachineAt, 0x014C); })},
        Refusal{"arm64Stub", kProduct, {}, 1, "for ARM64, not the x86-64 setup program",
                {}, Stub([](std::string& s) { PutLe16(s, kMachineAt, 0xAA64); })},
        Refusal{"consoleProgramStub", kProduct, {}, 1, "a console program",
                {}, Stub([](std::string& s) { PutLe16(s, kSubsystemAt, 3); })},
        Refusal{"otherProgramStub", kProduct, {}, 1, "not the setup program (its version text",
                {}, Stub([](std::string& s) { s.replace(s.find(Utf16("VEvored")), 2, "XX"); })},
        Refusal{"truncatedStub", kProduct, {}, 1, "the file is cut short",
                {}, Stub([](std::string& s) { s.resize(kResourcesAt + 0x100); })},
        Refusal{"folderAsStub", kProduct, {"--stub", "{src}"}, 1, "a folder; --stub names the bare setup program"},
        Refusal{"missingStub", kProduct, {"--stub", "{root}/nothing.exe"}, 1, "nothing.exe: no such file"},
        // --from and --out.
        Refusal{"missingFrom", {}, {"--from", "{root}/nothing"}, 1, "nothing: no such folder"},
        Refusal{"fileAsFrom", {}, {"--from", "{root}/Install.exe"}, 1, "Install.exe: a file, not a folder"},
        Refusal{"folderAsOut", kProduct, {"--out", "{root}/out"}, 1, "out: a folder; --out names the setup file"},
        Refusal{"readOnlyOut", kProduct, {}, 1, "Setup.exe: the file exists and is read-only", {}, ReadOnlyOutput},
        // Built, with a warning.
        Refusal{"noMainProgram", kGood, {}, 0, "has no VazErevor.exe at its top"},
        Refusal{"mainProgramOneFolderDown", {{"game/VazErevor.exe", "main"}}, {}, 0,
                "(found game\\VazErevor.exe: is --from one folder too high?)"},
        Refusal{"linkToAFile", kProduct, {}, 0, "ok.lnk: a symbolic link, skipped", {}, Link("/etc/hostname", "ok.lnk")},
        Refusal{"linkToAFolder", kProduct, {}, 0, "data: a symbolic link, skipped", {}, Link("/usr/share", "data")},
        Refusal{"linkLoop", {{"VazErevor.exe", "main"}, {"sub/a.txt", "a"}}, {}, 0, "back: a symbolic link, skipped",
                {}, Link("..", "sub/back")},
        Refusal{"versionControlFolder", {{"VazErevor.exe", "main"}, {".git/HEAD", "ref"}}, {}, 0,
                ".git: packed, though players do not need it (leave it out with --exclude .git)"},
        Refusal{"fileManagerFiles", {{"VazErevor.exe", "main"}, {"art/.DS_Store", "x"}, {"art/Thumbs.db", "x"}}, {}, 0,
                ".DS_Store: packed, though players do not need it", {"Thumbs.db: packed"}},
        Refusal{"emptySubFolder", kProduct, {}, 0, "logs: the empty folder is not packed",
                {}, [](const fs::path& root) { fs::create_directories(root / "src" / "logs"); }},
        Refusal{"datedBefore1980", kProduct, {}, 0,
                "VazErevor.exe: dated before 1980: packed with 1980-01-01 00:00:00", {}, Dated("VazErevor.exe", 0)},
        Refusal{"outputInsideFrom", {{"VazErevor.exe", "main"}, {"Setup.exe.partial-123456", "left over"}},
                {"--out", "{src}/Setup.exe"}, 0, "Setup.exe.partial-123456: left out: the build's own output"}),
    [](const auto& info) { return std::string(info.param.label); });

// A refused file that cannot be read is named with the system's reason. Root
// reads every file whatever its permissions, so these need another user.
TEST_F(BuilderFixture, UnreadableFilesAndFoldersAreNamedWithTheSystemsReason) {
    if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
    WriteSource("VazErevor.exe", "main");
    WriteSource("locked.pak", "x");
    WriteSource("closed/inner.txt", "x");
    fs::permissions(root_ / "src" / "locked.pak", fs::perms::none);
    fs::permissions(root_ / "src" / "closed", fs::perms::none);
    const auto result = Build();
    fs::permissions(root_ / "src" / "closed", fs::perms::owner_all);
    EXPECT_EQ(result.code, 1);
    EXPECT_NE(result.err.find("locked.pak: cannot open it for reading: Permission denied"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("closed: cannot open the folder: Permission denied"), std::string::npos) << result.err;
    EXPECT_TRUE(OutFolderEmpty());
}

// A file time after the last one the manifest's DOS stamp holds (the
// fixture's zone is UTC+8) refuses the build and names the file; times before
// 1980 are clamped (see the refusal table's datedBefore1980 row).
TEST_F(BuilderFixture, RefusesFileTimesAfter2043) {
    fs::remove_all(root_ / "src");
    WriteSource("ok.txt", "ok");
    WriteFile(root_ / "src" / "late.txt", "x", std::time_t{2335968000} /* 2044-01-10 00:00 */);
    const auto result = Build();
    EXPECT_EQ(result.code, 1);
    EXPECT_NE(result.err.find("late.txt"), std::string::npos) << result.err;
    EXPECT_TRUE(OutFolderEmpty()) << "no output and no temporary file";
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
    const auto result = Run(WithRelease({"build", "--stub", packaged, "--from", Src(), "--out", Out()}));
    EXPECT_EQ(result.code, 1);
    EXPECT_NE(result.err.find("already has a package; use the bare setup program"), std::string::npos);
    EXPECT_TRUE(OutFolderEmpty());
}

TEST_F(BuilderFixture, RefusesToWriteOverTheStub) {
    WriteSource("a.txt", "a");
    const auto result = Run(WithRelease({"build", "--stub", stub_, "--from", Src(), "--out", (root_ / "." / "Install.exe").string()}));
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

// A payload that does not compress makes the stream larger than the files:
// only writing finds that the package passes the limit. With a limit the
// test can reach (it stands in for 2 GiB), the work stops once the stream
// written passes it, not after the whole payload.
std::string RandomBytes(std::size_t size) {
    std::mt19937 generator(20121120);
    std::string bytes(size, '\0');
    for (auto& byte : bytes) byte = static_cast<char>(generator());
    return bytes;
}

// Counts what is written and keeps none of it.
class CountingBuffer : public std::streambuf {
public:
    std::uint64_t written = 0;

protected:
    int_type overflow(int_type c) override {
        if (c != traits_type::eof()) ++written;
        return traits_type::not_eof(c);
    }
    std::streamsize xsputn(const char*, std::streamsize count) override {
        written += static_cast<std::uint64_t>(count);
        return count;
    }
};

TEST(PackageLimits, AStreamPastTheLimitStopsTheWriteThere) {
    constexpr std::uint64_t kTestLimit = 3 << 20;
    std::vector<PackageInput> files;
    for (int i = 0; i < 8; ++i) {
        PackageInput input;
        input.name = "part" + std::to_string(i) + ".pak";
        input.dir = "/build/product";
        input.content = RandomBytes(2 << 20);
        input.size = 2 << 20;
        files.push_back(std::move(input));
    }
    for (const unsigned jobs : {1u, 4u}) {
        SCOPED_TRACE(jobs);
        CountingBuffer counted;
        std::ostream out(&counted);
        std::uint64_t lastDone = 0;
        try {
            WritePackage(out, files, {}, CompressionSettings{6, jobs}, [&](std::uint64_t done) { lastDone = done; },
                         kTestLimit);
            ADD_FAILURE() << "a package over the limit was written whole";
        } catch (const PackageRefused& refused) {
            EXPECT_NE(std::string(refused.what()).find("2 GiB"), std::string::npos) << refused.what();
        }
        // At most the chunk that passed the limit is written beyond it.
        EXPECT_GT(counted.written, kTestLimit - kDeflateChunk);
        EXPECT_LE(counted.written, kTestLimit + kDeflateChunk + 4096);
        EXPECT_LT(lastDone, 16u << 20) << "the whole payload was read";
    }
}

// The same through the builder: it says why, and neither the setup file nor
// its temporary is left.
TEST_F(BuilderFixture, BuildStopsOnceThePackagePassesTheLimit) {
    WriteSource("VazErevor.exe", "MZ main");
    WriteSource("UnInstall.exe", "MZ uninstaller");
    for (int i = 0; i < 4; ++i) WriteSource("data" + std::to_string(i) + ".pak", RandomBytes(2 << 20));
    setenv("SETUP_PACKAGE_TEST_LENGTH_LIMIT", "3000000", 1);
    const auto refused = Build();
    unsetenv("SETUP_PACKAGE_TEST_LENGTH_LIMIT");
    EXPECT_EQ(refused.code, 1);
    EXPECT_NE(refused.err.find("the package would be 2 GiB or larger"), std::string::npos) << refused.err;
    EXPECT_TRUE(OutFolderEmpty());

    // Without the variable the same folder builds: the format's own limit.
    const auto built = Build();
    EXPECT_EQ(built.code, 0) << built.err;
}

TEST_F(BuilderFixture, SaysWhenTheOutputFolderDoesNotExist) {
    WriteSource("a.txt", "a");
    const fs::path missing = root_ / "out" / "\xE8\xBE\x93\xE5\x87\xBA";  // 输出
    const auto result = Run(WithRelease({"build", "--stub", stub_, "--from", Src(), "--out", (missing / "Setup.exe").string()}));
    EXPECT_EQ(result.code, 1);
    EXPECT_EQ(result.err, "setup-package: " + missing.string() + ": the folder for --out does not exist\n");
    EXPECT_TRUE(OutFolderEmpty());
}

}  // namespace
}  // namespace vx::test
