// list, verify and extract on a package built by the command line.
#include "BuilderFixture.h"

#include <map>

#include "engine/package/PackageLayout.h"
#include "engine/package/PackageReader.h"

namespace vx::test {
namespace {

class ReadCommands : public BuilderFixture {
protected:
    void SetUp() override {
        BuilderFixture::SetUp();
        std::mt19937 random(7);
        for (int i = 0; i < 20000; ++i) noise_ += static_cast<char>(random());
        WriteSource("VazErevor.exe", noise_);
        WriteSource("sub/empty.dat", "");
        WriteSource("\xE4\xB8\xAD\xE6\x96\x87.txt", "chinese name");
        ASSERT_EQ(Build({"--mode", "1", "--tag", "t01:9", "--tag", "t03:\xE6\xB5\x8B"}).code, 0);
    }
    std::string noise_;
};

TEST_F(ReadCommands, ListShowsTrailerAndEntries) {
    const auto result = Run({"list", Out()});
    ASSERT_EQ(result.code, 0) << result.err;
    EXPECT_EQ(result.out,
              "release: 1.2.1122.0\n"
              "marker: YXZQAZFS:1\n"
              "tag: t01:9\n"
              "tag: t03:\xE6\xB5\x8B\n"
              "files: 3\n"
              "     20000  2012-11-20 16:55:16  VazErevor.exe\n"
              "         0  2012-11-20 16:55:16  sub\\empty.dat\n"
              "        12  2012-11-20 16:55:16  \xE4\xB8\xAD\xE6\x96\x87.txt\n");
}

TEST_F(ReadCommands, VerifySummarisesAGoodPackage) {
    const auto result = Run({"verify", Out()});
    ASSERT_EQ(result.code, 0) << result.err;
    EXPECT_EQ(result.out.rfind("ok: 3 files, 20012 payload bytes, ", 0), 0u) << result.out;
}

TEST_F(ReadCommands, VerifyDetectsAFlippedStreamByte) {
    const std::string original = ReadBytes(Out());
    StdioByteSource source(Out());
    const auto location = LocatePackage(source);
    const std::uint64_t streamStart = location.PayloadOffset() + 4;
    const std::uint64_t streamEnd = location.PayloadOffset() + location.PayloadLength();
    for (const std::uint64_t at : {streamStart + (streamEnd - streamStart) / 2, streamEnd - 1}) {
        std::string damaged = original;
        damaged[at] = static_cast<char>(damaged[at] ^ 0x10);
        WriteFile(Out(), damaged);
        const auto result = Run({"verify", Out()});
        EXPECT_EQ(result.code, 1) << "byte " << at;
        EXPECT_NE(result.err.find("damaged"), std::string::npos) << result.err;
    }
}

TEST_F(ReadCommands, ExtractWritesIdenticalFilesWithTheirTimes) {
    const fs::path target = root_ / "extracted";
    const auto result = Run({"extract", Out(), target});
    ASSERT_EQ(result.code, 0) << result.err;
    const auto sampleTime = std::chrono::file_clock::from_sys(std::chrono::system_clock::from_time_t(kSampleTime));
    for (const auto& [name, bytes] : std::vector<std::pair<std::string, std::string>>{
             {"VazErevor.exe", noise_}, {"sub/empty.dat", ""}, {"\xE4\xB8\xAD\xE6\x96\x87.txt", "chinese name"}}) {
        ASSERT_TRUE(fs::is_regular_file(target / name)) << name;
        EXPECT_EQ(ReadBytes(target / name), bytes) << name;
        EXPECT_EQ(fs::last_write_time(target / name), sampleTime) << name;
    }
}

// Every file below `folder` with its bytes ("" when it does not exist).
std::map<std::string, std::string> Listing(const fs::path& folder) {
    std::map<std::string, std::string> files;
    if (!fs::exists(folder)) return files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        files[fs::relative(entry.path(), folder).string()] = entry.is_regular_file() ? ReadBytes(entry.path()) : "/";
    return files;
}

// A stream found damaged only at its end (its check sum), after every file
// was written: extract fails and the target folder is as it was before, into
// a new folder and into one with files of its own (--force).
TEST_F(ReadCommands, ExtractOfADamagedStreamRemovesWhatItWrote) {
    DamageLastPayloadByte();
    const fs::path fresh = root_ / "fresh";
    const fs::path existing = root_ / "existing";
    WriteFile(existing / "keep.txt", "mine");
    WriteFile(existing / "sub" / "other.txt", "also mine");
    for (const auto& [target, extra] : {std::pair{fresh, std::vector<std::string>{}},
                                        std::pair{existing, std::vector<std::string>{"--force"}}}) {
        SCOPED_TRACE(target.filename().string());
        const auto before = Listing(target);
        std::vector<std::string> args = {"extract", Out(), target.string()};
        args.insert(args.end(), extra.begin(), extra.end());
        const auto result = Run(args);
        EXPECT_EQ(result.code, 1);
        EXPECT_NE(result.err.find("damaged"), std::string::npos) << result.err;
        EXPECT_EQ(Listing(target), before);
    }
}

TEST_F(ReadCommands, ExtractNeedsForceForANonEmptyFolder) {
    const fs::path target = root_ / "extracted";
    WriteFile(target / "keep.txt", "mine");
    const auto refused = Run({"extract", Out(), target});
    EXPECT_EQ(refused.code, 1);
    EXPECT_NE(refused.err.find("--force"), std::string::npos) << refused.err;
    EXPECT_FALSE(fs::exists(target / "VazErevor.exe"));

    EXPECT_EQ(Run({"extract", Out(), target, "--force"}).code, 0);
    EXPECT_EQ(ReadBytes(target / "VazErevor.exe"), noise_);
    EXPECT_EQ(ReadBytes(target / "keep.txt"), "mine");
}

// The clean-up after a failed extract removes only what the tool wrote: the
// user's own entry of that name (here a folder, which cannot be opened for
// writing even by root) stays.
TEST_F(ReadCommands, FailedForcedExtractKeepsWhatItCouldNotWrite) {
    const fs::path target = root_ / "extracted";
    fs::create_directories(target / "sub" / "empty.dat");
    const auto result = Run({"extract", Out(), target, "--force"});
    EXPECT_EQ(result.code, 1);
    EXPECT_NE(result.err.find("empty.dat"), std::string::npos) << result.err;
    EXPECT_TRUE(fs::is_directory(target / "sub" / "empty.dat"));
    EXPECT_FALSE(fs::exists(target / "VazErevor.exe")) << "what it wrote is removed";
}

TEST_F(ReadCommands, ReadingAFileWithoutAPackageFails) {
    for (const char* command : {"list", "verify"}) {
        const auto result = Run({command, stub_});
        EXPECT_EQ(result.code, 1) << command;
        EXPECT_EQ(result.err.rfind("setup-package: " + stub_.string() + ": ", 0), 0u) << result.err;
    }
    EXPECT_EQ(Run({"extract", stub_, root_ / "x"}).code, 1);
    EXPECT_FALSE(fs::exists(root_ / "x" / "VazErevor.exe"));
}

// In code page 936 the second byte of "亅" is "|" and that of "乗" is "\": they
// are neither field separators nor folder separators.
TEST_F(BuilderFixture, SecondBytesThatLookLikeSeparatorsStayInTheName) {
    WriteSource("\xE4\xBA\x85.txt", "bar");         // 亅 = 81 7C
    WriteSource("\xE4\xB9\x97/inner.txt", "slash");  // 乗 = 81 5C
    const auto built = Build();
    ASSERT_EQ(built.code, 0) << built.err;

    StdioByteSource source(Out());
    const auto contents = PackageReader(source).ReadManifest();
    ASSERT_EQ(contents.entries.size(), 2u);
    EXPECT_EQ(contents.entries[0].name, "\x81\x5C\\inner.txt");
    EXPECT_EQ(contents.entries[1].name, "\x81\x7C.txt");

    const fs::path target = root_ / "extracted";
    ASSERT_EQ(Run({"extract", Out(), target}).code, 0);
    EXPECT_EQ(ReadBytes(target / "\xE4\xBA\x85.txt"), "bar");
    EXPECT_EQ(ReadBytes(target / "\xE4\xB9\x97" / "inner.txt"), "slash");
}

}  // namespace
}  // namespace vx::test
