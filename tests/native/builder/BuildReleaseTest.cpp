// The setup's release: the payload's main program's file version, or
// --version, written into the setup program's version resource (fixed part
// and string table) and read back here by the tests' own reader.
#include "BuilderFixture.h"

#include "base/VersionText.h"
#include "engine/package/PackageReader.h"

namespace vx::test {
namespace {

// A main program whose version resource says 1.3.5.7.
std::string MainProgramOf1357() { return SetupStubImage(SetupVersionBlock(0x00010003, 0x00050007, "1.3.5.7")); }

struct ReleaseCase {
    const char* label;
    bool signedStub;
    bool mainProgram;                   // VazErevor.exe 1.3.5.7 at the top of the payload
    std::vector<std::string> options;   // --version ...
    std::uint32_t ms, ls;               // the release written
    std::string text;                   // its text in the string table
    std::string warning;                // part of a warning, or empty for none but the signed stub's
};
void PrintTo(const ReleaseCase& value, std::ostream* out) { *out << value.label; }

class BuildRelease : public BuilderFixture, public ::testing::WithParamInterface<ReleaseCase> {};

TEST_P(BuildRelease, IsWrittenIntoTheSetupProgramsVersionResource) {
    const auto& c = GetParam();
    WriteSource("UnInstall.exe", "MZ uninstaller");
    if (c.mainProgram) WriteSource("VazErevor.exe", MainProgramOf1357());
    const std::string bare = StubBytes();
    if (c.signedStub) {
        // A certificate table at the end of the stub, as a signer leaves it.
        std::string stub = bare;
        NameTable(stub, PeKind::Pe32Plus, stub.size(), 16);
        WriteFile(stub_, stub + std::string(16, 'C'));
    }
    std::vector<std::string> args = {"build", "--stub", stub_, "--from", Src(), "--out", Out()};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const auto result = Run(args);
    ASSERT_EQ(result.code, 0) << result.err;
    // The builder shows a release unpadded; the version resource keeps the
    // padded text the registry has always shown.
    const std::string shown = DottedVersionText({c.ms, c.ls});
    EXPECT_EQ(result.out.rfind("wrote " + Out() + ": release " + shown + ", ", 0), 0u) << result.out;
    if (c.signedStub) {
        EXPECT_NE(result.err.find("is signed; the setup's release is written into it"), std::string::npos) << result.err;
    }
    if (!c.warning.empty()) {
        EXPECT_NE(result.err.find(c.warning), std::string::npos) << result.err;
    } else if (!c.signedStub && c.mainProgram) {
        EXPECT_EQ(result.err, "");
    }

    const std::string setup = ReadBytes(Out());
    auto back = ReadVersionBack(setup);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->fileMs, c.ms);
    EXPECT_EQ(back->fileLs, c.ls);
    EXPECT_EQ(back->productMs, c.ms);
    EXPECT_EQ(back->productLs, c.ls);
    EXPECT_EQ(back->texts["FileVersion"], c.text);
    EXPECT_EQ(back->texts["ProductVersion"], c.text);
    EXPECT_EQ(back->texts["FileDescription"], "VEvored Setup") << "the other texts stay";
    EXPECT_EQ(back->texts["CompanyName"], "Lorvane");
    // The signature could not match the changed program: it is gone, table
    // and directory, so nothing of it lies in front of the package.
    EXPECT_EQ(setup.substr(SecurityDirectoryAt(PeKind::Pe32Plus), 8), std::string(8, '\0'));
    StdioByteSource source(Out());
    const auto contents = PackageReader(source).ReadManifest();
    EXPECT_EQ(contents.location.start, bare.size()) << "the program is as long as the bare one";
    EXPECT_EQ(contents.entries.size(), c.mainProgram ? 2u : 1u);

    const auto listed = Run({"list", Out()});
    EXPECT_EQ(listed.out.rfind("release: " + shown + "\n", 0), 0u) << listed.out;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BuildRelease,
    ::testing::Values(
        ReleaseCase{"fromThePayload", false, true, {}, 0x00010003, 0x00050007, "1.3.   5.7", ""},
        ReleaseCase{"fromThePayloadSignedStub", true, true, {}, 0x00010003, 0x00050007, "1.3.   5.7", ""},
        ReleaseCase{"versionOption", false, false, {"--version", "1.2.1123.4"}, 0x00010002, 0x04630004, "1.2.1123.4", ""},
        ReleaseCase{"versionOptionSignedStub", true, false, {"--version", "1.2.1123.4"}, 0x00010002, 0x04630004,
                    "1.2.1123.4", ""},
        // The longest text there is: the block grows into the room after it.
        ReleaseCase{"largestNumbers", false, false, {"--version", "65535.65535.65535.65535"}, 0xFFFFFFFF, 0xFFFFFFFF,
                    "65535.65535.65535.65535", ""},
        ReleaseCase{"versionOptionOverridesThePayload", false, true, {"--version", "2.0.0.1"}, 0x00020000, 0x00000001,
                    "2.0.   0.1", "--version 2.0.0.1 is not the version of VazErevor.exe (1.3.5.7)"}),
    [](const auto& info) { return std::string(info.param.label); });

// A stub whose version resource ends its section's bytes: a release of the
// same length is written in place, a longer one is refused with the reason.
std::string StubWithoutRoom() {
    const std::string block = SetupVersionBlock();
    std::string stub = SetupStubImage(block, 0);
    const std::uint32_t used = 0x58 + static_cast<std::uint32_t>(block.size());
    PutLe32(stub, kSectionTableAt + 8, used);
    PutLe32(stub, kSectionTableAt + 16, used);
    stub.resize(kResourcesAt + used);
    return stub;
}

// A program with resources but no version resource: the tree names type 3.
std::string StubWithoutVersion() {
    std::string stub = SetupStubImage();
    PutLe32(stub, kResourcesAt + 0x10, 3);
    return stub;
}

struct ReleaseRefusal {
    const char* label;
    std::string stub;
    std::string mainProgram;  // empty: none
    std::vector<std::string> options;
    int code;
    std::string said;
};
void PrintTo(const ReleaseRefusal& value, std::ostream* out) { *out << value.label; }

class ReleaseRefused : public BuilderFixture, public ::testing::WithParamInterface<ReleaseRefusal> {};

TEST_P(ReleaseRefused, SaysWhyAndWritesNothing) {
    const auto& c = GetParam();
    WriteFile(stub_, c.stub);
    WriteSource("UnInstall.exe", "MZ uninstaller");
    if (!c.mainProgram.empty()) WriteSource("VazErevor.exe", c.mainProgram);
    std::vector<std::string> args = {"build", "--stub", stub_, "--from", Src(), "--out", Out()};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const auto result = Run(args);
    EXPECT_EQ(result.code, c.code) << result.err;
    const std::string& said = c.code == 0 ? result.out : result.err;
    EXPECT_NE(said.find(c.said), std::string::npos) << result.err;
    if (c.code != 0) {
        EXPECT_TRUE(OutFolderEmpty());
    } else {
        EXPECT_EQ(ReadVersionBack(ReadBytes(Out()))->texts["FileVersion"], "1.2.1122.0");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReleaseRefused,
    ::testing::Values(
        ReleaseRefusal{"noMainProgram", SetupStubImage(), "", {}, 1,
                       "the payload has no VazErevor.exe at its top, whose version would be the setup's release; give"
                       " the release with --version a.b.c.d"},
        ReleaseRefusal{"mainProgramWithoutVersion", SetupStubImage(), "MZ not really", {}, 1,
                       "VazErevor.exe has no version information"},
        ReleaseRefusal{"threeNumbers", SetupStubImage(), "", {"--version", "1.2.3"}, 2,
                       "--version 1.2.3: a release is four numbers from 0 to 65535"},
        ReleaseRefusal{"numberTooLarge", SetupStubImage(), "", {"--version", "1.2.3.65536"}, 2, "--version 1.2.3.65536"},
        ReleaseRefusal{"noRoom", StubWithoutRoom(), "", {"--version", "10.20.3000.40"}, 1,
                       "cannot write the release 10.20.3000.40: the version resource needs"},
        ReleaseRefusal{"noRoomNeeded", StubWithoutRoom(), "", {"--version", "1.2.1122.0"}, 0, "wrote"},
        ReleaseRefusal{"noVersionResource", StubWithoutVersion(), "", {"--version", "1.2.1122.0"}, 1,
                       "cannot write the release 1.2.1122.0: the program has no version resource"}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace vx::test
