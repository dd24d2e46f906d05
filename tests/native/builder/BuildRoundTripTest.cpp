// Builds through the command line and reads back with the setup program's
// own readers, on every trailer shape.
#include "BuilderFixture.h"

#include <cstring>
#include "../PeImage.h"

#include "engine/package/PackageLayout.h"
#include "engine/package/PackageReader.h"
#include "run/PackageTags.h"
#include "tools/setup-package/SignCommand.h"

namespace vx::test {
namespace {

struct TrailerShape {
    const char* label;
    std::vector<std::string> options;
    std::string marker;
    bool hasTags;
    std::string areaId, ggtdAddr, gameId;  // code page 936
};

void PrintTo(const TrailerShape& value, std::ostream* out) { *out << value.label; }

class BuildRoundTrip : public BuilderFixture, public ::testing::WithParamInterface<TrailerShape> {
protected:
    void SetUp() override {
        BuilderFixture::SetUp();
        WriteSource("VazErevor.exe", "MZ main program");
        WriteSource("empty.dat", "");
        WriteSource("sub/deep/x.dat", std::string(70000, 'x') + "end");
        WriteSource("\xE4\xB8\xAD\xE6\x96\x87.txt", "chinese name");  // UTF-8 on disk
    }
};

TEST_P(BuildRoundTrip, ReaderSeesTheFilesAndTheTrailer) {
    const auto& shape = GetParam();
    const auto result = Build(shape.options);
    ASSERT_EQ(result.code, 0) << result.err;

    const std::string bytes = ReadBytes(Out());
    // The stub is copied as it is, but for the release in its version block.
    const std::string releaseStub = SetupStubImage(SetupVersionBlock(0x00010002, 0x04620000, kRelease));
    EXPECT_EQ(bytes.substr(0, releaseStub.size()), releaseStub);

    StdioByteSource source(Out());
    auto contents = PackageReader(source).ReadAll();
    EXPECT_EQ(contents.location.start, StubBytes().size());
    EXPECT_EQ(contents.location.trailer.marker, shape.marker);
    EXPECT_EQ(contents.location.trailer.hasTags, shape.hasTags);

    // Sorted by code page 936 name bytes: "V" < "e" < "s" < 0xD6.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"VazErevor.exe", "MZ main program"},
        {"empty.dat", ""},
        {"sub\\deep\\x.dat", std::string(70000, 'x') + "end"},
        {"\xD6\xD0\xCE\xC4.txt", "chinese name"},
    };
    ASSERT_EQ(contents.entries.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const auto& entry = contents.entries[i];
        EXPECT_EQ(entry.name, expected[i].first);
        EXPECT_EQ(std::string(contents.payload.begin() + entry.offset,
                              contents.payload.begin() + entry.offset + entry.size),
                  expected[i].second)
            << entry.name;
        EXPECT_EQ(entry.stamp, kSampleStamp) << entry.name;
    }

    // Every line: name|folder|size|stamp, ended by CR LF; the folder field is
    // the neutral "." (the readers ignore it; the build machine's path stays home).
    const std::string manifest = bytes.substr(contents.location.start, contents.location.manifestLength);
    EXPECT_EQ(manifest.substr(0, manifest.find("\r\n") + 2), "VazErevor.exe|.|15|1098155752\r\n");
    EXPECT_EQ(manifest.substr(manifest.size() - 2), "\r\n");
    // One zlib stream at the default level follows the payload size field.
    EXPECT_EQ(bytes.substr(contents.location.PayloadOffset() + 4, 2), "\x78\x9C");

    const TGameZQInfo info = ReadPackageTags(source, "Setup.exe");
    EXPECT_EQ(info.AZFS, shape.marker);
    EXPECT_EQ(info.AreaID, shape.areaId);
    EXPECT_EQ(info.ggtdAddr, shape.ggtdAddr);
    EXPECT_EQ(info.gameID, shape.gameId);
}

INSTANTIATE_TEST_SUITE_P(
    TrailerShapes, BuildRoundTrip,
    ::testing::Values(
        TrailerShape{"none", {}, "", false, "", "", ""},
        TrailerShape{"marker", {"--mode", "2"}, "YXZQAZFS:2", false, "", "", ""},
        TrailerShape{"tags",
                     {"--tag", "t01:9", "--tag", "t02:http://a.example/x?y=1", "--tag", "t03:\xE6\xB5\x8B\xE8\xAF\x95"},
                     "", true, "9", "http://a.example/x?y=1", "\xB2\xE2\xCA\xD4"},
        TrailerShape{"markerAndTags", {"--tag", "t03:77", "--mode", "1", "--tag", "t01:5"}, "YXZQAZFS:1", true,
                     "5", "", "77"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(BuilderFixture, TagBlockIsTheTagsJoinedInOrder) {
    WriteSource("a.txt", "a");
    const std::string longValue(1023 - 4 - 6, 'v');  // "t02:" + value + "|t01:9" = 1023 bytes, the most allowed
    ASSERT_EQ(Build({"--tag", "t02:" + longValue, "--tag", "t01:9"}).code, 0);
    StdioByteSource source(Out());
    const auto trailer = ReadTrailer(source, source.Size());
    EXPECT_EQ(trailer.tagBlock, "t02:" + longValue + "|t01:9");
    EXPECT_EQ(ReadBytes(Out()).substr(source.Size() - 10), "zqlen:1023");
}

TEST_F(BuilderFixture, WarnsWhenThePayloadHasNoUninstaller) {
    WriteSource("VazErevor.exe", "MZ main");
    const auto built = Build();
    ASSERT_EQ(built.code, 0) << built.err;
    EXPECT_NE(built.err.find("warning"), std::string::npos) << built.err;
    EXPECT_NE(built.err.find("UnInstall.exe"), std::string::npos) << built.err;
    EXPECT_NE(built.err.find("dist/product/UnInstall.exe"), std::string::npos) << "says how to add ours: " << built.err;
    // Any letter case counts, as on Windows.
    WriteSource("uninstall.EXE", "MZ uninstaller");
    const auto withIt = Build();
    ASSERT_EQ(withIt.code, 0) << withIt.err;
    EXPECT_EQ(withIt.err, "");
}

// The signing command runs on the finished file under its temporary name,
// through the shell, with %1 quoted; a failure leaves no setup file.
TEST_F(BuilderFixture, SignCommandRunsOnTheFinishedFileBeforeItTakesItsName) {
    WriteSource("UnInstall.exe", "MZ uninstaller");
    const fs::path seen = root_ / "it's seen.txt";
    const fs::path copy = root_ / "what was signed";
    const std::string record = "test ! -e '" + Out() + "' && printf '%s' %1 > \"" + seen.string() + "\" && cp %1 \"" +
                               copy.string() + "\"";
    const auto built = Build({"--sign-command", record});
    ASSERT_EQ(built.code, 0) << built.err;
    const std::string signedPath = ReadBytes(seen);
    EXPECT_NE(signedPath, Out()) << "signed before the final name";
    EXPECT_EQ(fs::path(signedPath).parent_path(), fs::path(Out()).parent_path());
    EXPECT_EQ(ReadBytes(copy), ReadBytes(Out())) << "the finished file was signed";

    fs::remove(Out());
    const auto failed = Build({"--sign-command", "printf x >> %1; exit 3"});
    EXPECT_EQ(failed.code, 1);
    EXPECT_NE(failed.err.find("exit code 3"), std::string::npos) << failed.err;
    EXPECT_TRUE(OutFolderEmpty()) << "neither the setup file nor its temporary file stays";
}

// The signer gets the exact path of the file, whatever --out's name holds
// and however the command quotes %1: the path reaches the shell as "$1",
// never as command text.
TEST_F(BuilderFixture, SignCommandGetsTheExactPathWhateverTheNames) {
    WriteSource("UnInstall.exe", "MZ uninstaller");
    const std::string seen = (root_ / "seen").string();
    const struct {
        const char* command;  // SEEN: where it writes what it got
        const char* before;   // what it adds around the path
        const char* after;
    } commands[] = {
        {"printf '%s' %1 > SEEN", "", ""},
        {"printf '%s' \"%1\" > SEEN", "", ""},
        {"printf '%s' '%1' > SEEN", "", ""},
        {"printf '%s' \"[%1].signed\" > SEEN", "[", "].signed"},
        {"printf '%s' '[%1]'\\ \\%1 > SEEN", "[", "] "},  // an escaped %1 stays text
    };
    const char* names[] = {"Setup-%USERNAME%.exe", "Setup-$(id)-`id`-$HOME.exe", "it's \"a\" b !^&;|<>*.exe",
                           "-n.exe", "%1.exe"};
    for (const char* name : names) {
        for (const auto& test : commands) {
            SCOPED_TRACE(std::string(name) + " with " + test.command);
            std::string command = test.command;
            command.replace(command.find("SEEN"), 4, "'" + seen + "'");
            const std::string out = (root_ / "out" / name).string();
            fs::remove(seen);
            const auto built = Run(WithRelease({"build", "--stub", stub_, "--from", Src(), "--out", out, "--sign-command", command}));
            ASSERT_EQ(built.code, 0) << built.err;
            std::string got = ReadBytes(seen);
            if (std::string(test.command).find("\\%1") != std::string::npos) {
                ASSERT_GE(got.size(), 2u);
                EXPECT_EQ(got.substr(got.size() - 2), "%1");
                got.resize(got.size() - 2);
            }
            const std::string prefix = test.before + out + ".partial-";
            ASSERT_EQ(got.rfind(prefix, 0), 0u) << got;
            const std::string rest = got.substr(prefix.size());
            ASSERT_GT(rest.size(), std::strlen(test.after)) << got;
            EXPECT_EQ(rest.substr(rest.size() - std::strlen(test.after)), test.after) << got;
            const std::string digits = rest.substr(0, rest.size() - std::strlen(test.after));
            EXPECT_EQ(digits.find_first_not_of("0123456789"), std::string::npos) << got;
            EXPECT_TRUE(fs::exists(out));
            fs::remove(out);
        }
    }
}

}  // namespace
}  // namespace vx::test
