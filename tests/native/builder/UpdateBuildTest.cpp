// Update setups built against a full setup: what each kind of file becomes,
// that the update applied to the base's files gives the new release's
// files, and the refusals (another base, an update as base, an update read
// as a full setup), and which setup program each kind is built on.
#include <map>
#include <random>

#include "BuilderFixture.h"
#include "base/PackageError.h"
#include "engine/package/PackageReader.h"

namespace vx::test {
namespace {

std::string Random(std::size_t n, std::uint32_t seed) {
    std::mt19937 rng(seed);
    std::string s(n, '\0');
    for (char& c : s) c = static_cast<char>(rng());
    return s;
}

// Code-like bytes (the release is given with --version).
std::string Program(std::size_t n, std::uint32_t seed, int build) {
    std::mt19937 rng(seed);
    std::string s;
    while (s.size() < n) {
        const std::uint32_t address = 0x401000 + (rng() % (1 << 16)) * 16;
        s += "\x48\x8b\x05" + std::string(reinterpret_cast<const char*>(&address), 4) + "\xe8\x10\x20\x00\x00\x90";
    }
    s.resize(n);
    s.replace(n / 2, 4, std::to_string(1000 + build));  // programs of two releases differ
    return s;
}

// Every `every`th byte moved by 4 (addresses after an insertion), the
// release's mark left as it is.
std::string Patched(std::string s, std::size_t every) {
    for (std::size_t at = 7; at < s.size(); at += every)
        if (at < s.size() / 2 || at >= s.size() / 2 + 16) s[at] = static_cast<char>(s[at] + 4);
    return s;
}

class UpdateBuildTest : public BuilderFixture {
protected:
    void WriteRelease(const std::string& folder, const std::map<std::string, std::string>& files) {
        for (const auto& [name, bytes] : files) WriteFile(root_ / folder / name, bytes);
    }
    std::string Setup(const std::string& name) const { return (root_ / "out" / name).string(); }
    // Release 1.2.3.`build` of the files in `folder`.
    RunResult BuildFrom(const std::string& folder, int build, const std::string& out, std::vector<std::string> extra = {}) {
        std::vector<std::string> args = {"build", "--stub", stub_, "--from", (root_ / folder).string(), "--out", Setup(out),
                                         "--version", "1.2.3." + std::to_string(build), "--quiet"};
        args.insert(args.end(), extra.begin(), extra.end());
        return Run(args);
    }
    static std::map<std::string, std::string> Files(const fs::path& folder) {
        std::map<std::string, std::string> files;
        for (const auto& item : fs::recursive_directory_iterator(folder))
            if (item.is_regular_file()) files[fs::relative(item.path(), folder).generic_string()] = ReadBytes(item.path());
        return files;
    }
    // Kind per name, from `list`.
    static std::map<std::string, std::string> Kinds(const std::string& listing) {
        std::map<std::string, std::string> kinds;
        std::istringstream lines(listing);
        for (std::string line; std::getline(lines, line);) {
            const auto tab = line.find('\t');
            if (tab == std::string::npos) continue;
            const auto kindStart = line.rfind(' ', tab) + 1;
            kinds[line.substr(tab + 1)] = line.substr(kindStart, tab - kindStart);
        }
        return kinds;
    }
};

TEST_F(UpdateBuildTest, CarriesWhatChangedAndMakesTheNewRelease) {
    const std::string program = Program(400000, 1, 4);
    const std::string large = Program(4u * 1024 * 1024 + 300000, 2, 0);  // over the delta's 4 MiB window
    WriteRelease("a", {{"VazErevor.exe", program}, {"same.txt", "unchanged"}, {"empty.txt", ""},
                       {"emptied.txt", "something"}, {"random.bin", Random(60000, 3)}, {"gone.txt", "dropped"},
                       {"config.ini", "[player]"}, {"login.ini", "[a]"}, {"data/large.dat", large}});
    WriteRelease("b", {{"VazErevor.exe", Patched(Program(400000, 1, 5), 997)}, {"same.txt", "unchanged"},
                       {"empty.txt", ""}, {"emptied.txt", ""}, {"random.bin", Random(60000, 4)},
                       {"login.ini", "[b]"}, {"data/large.dat", Patched(large, 65536)}, {"sub/new.txt", "new"}});
    ASSERT_EQ(BuildFrom("a", 4, "A.exe").code, 0);
    ASSERT_EQ(BuildFrom("b", 5, "B.exe").code, 0);
    const RunResult built = BuildFrom("b", 5, "Update.exe", {"--base", Setup("A.exe"), "--jobs", "1"});
    ASSERT_EQ(built.code, 0) << built.err;
    EXPECT_NE(built.out.find("update from release 1.2.3.4 to 1.2.3.5"), std::string::npos) << built.out;

    const RunResult listed = Run({"list", Setup("Update.exe")});
    ASSERT_EQ(listed.code, 0) << listed.err;
    const std::map<std::string, std::string> expected = {
        {"VazErevor.exe", "delta"},   {"same.txt", "keep"},          {"empty.txt", "keep"},
        {"emptied.txt", "whole"},     {"random.bin", "whole"},       {"gone.txt", "remove"},
        {"login.ini", "whole"},       {"data\\large.dat", "delta"},  {"sub\\new.txt", "whole"}};
    EXPECT_EQ(Kinds(listed.out), expected) << listed.out;  // config.ini: kept, so not named
    EXPECT_EQ(Run({"verify", Setup("Update.exe")}).code, 0);
    // Deltas and the files left out make it a fraction of the full setup.
    EXPECT_LT(fs::file_size(Setup("Update.exe")) * 4, fs::file_size(Setup("B.exe")));

    // The same bytes whatever --jobs.
    ASSERT_EQ(BuildFrom("b", 5, "Update3.exe", {"--base", Setup("A.exe"), "--jobs", "3"}).code, 0);
    EXPECT_TRUE(ReadBytes(Setup("Update.exe")) == ReadBytes(Setup("Update3.exe")));

    // Applied over the base's files: the new release's files, and the
    // player's config.ini, which the new release does not carry.
    const RunResult extracted = Run({"extract", Setup("Update.exe"), (root_ / "applied").string(), "--base", Setup("A.exe")});
    ASSERT_EQ(extracted.code, 0) << extracted.err;
    ASSERT_EQ(Run({"extract", Setup("B.exe"), (root_ / "full").string()}).code, 0);
    auto full = Files(root_ / "full");
    full["config.ini"] = "[player]";
    EXPECT_TRUE(Files(root_ / "applied") == full);

    // A reader of full setups refuses an update rather than installing it.
    StdioByteSource source(Setup("Update.exe"));
    EXPECT_THROW(PackageReader(source).ReadManifest(), PackageError);
}

TEST_F(UpdateBuildTest, RefusesAnotherBaseAndAnUpdateAsBase) {
    WriteRelease("a", {{"VazErevor.exe", Program(50000, 1, 1)}, {"kept.txt", "kept"}});
    WriteRelease("other", {{"VazErevor.exe", Program(50000, 1, 1)}, {"kept.txt", "changed by hand"}});
    WriteRelease("b", {{"VazErevor.exe", Program(50000, 1, 2)}, {"kept.txt", "kept"}});
    ASSERT_EQ(BuildFrom("a", 1, "A.exe").code, 0);
    ASSERT_EQ(BuildFrom("other", 1, "Other.exe").code, 0);
    ASSERT_EQ(BuildFrom("b", 2, "Update.exe", {"--base", Setup("A.exe")}).code, 0);

    const RunResult other = Run({"extract", Setup("Update.exe"), (root_ / "x").string(), "--base", Setup("Other.exe")});
    EXPECT_EQ(other.code, 1);
    EXPECT_NE(other.err.find("not the release this update starts from: kept.txt differs"), std::string::npos) << other.err;

    const RunResult noBase = Run({"extract", Setup("Update.exe"), (root_ / "y").string()});
    EXPECT_EQ(noBase.code, 1);
    EXPECT_NE(noBase.err.find("--base"), std::string::npos) << noBase.err;

    const RunResult updateAsBase = BuildFrom("b", 2, "U2.exe", {"--base", Setup("Update.exe")});
    EXPECT_EQ(updateAsBase.code, 1);
    EXPECT_NE(updateAsBase.err.find("--base must be a full setup"), std::string::npos) << updateAsBase.err;
    EXPECT_FALSE(fs::exists(Setup("U2.exe")));
}

// Update.exe, the setup program without the wizard, makes updates only: a
// full setup on it is refused (it could never show its wizard), however the
// file is named; an update on the full program is told Update.exe makes it
// smaller.
TEST_F(UpdateBuildTest, TheUpdateProgramMakesUpdatesOnly) {
    WriteRelease("a", {{"VazErevor.exe", Program(50000, 1, 1)}, {"kept.txt", "kept"}});
    WriteRelease("b", {{"VazErevor.exe", Program(50000, 1, 2)}, {"kept.txt", "kept"}});
    ASSERT_EQ(BuildFrom("a", 1, "A.exe").code, 0);
    // Update.exe under the name of the full program.
    WriteFile(stub_, SetupStubImage(SetupVersionBlock(0x00010002, 0x04610000, "1.2.1121.0", "VEvored Setup, updates only")));

    const RunResult full = BuildFrom("b", 2, "Full.exe");
    EXPECT_EQ(full.code, 1);
    EXPECT_NE(full.err.find("Install.exe: the setup program of update setups (Update.exe), without the wizard"),
              std::string::npos) << full.err;
    EXPECT_NE(full.err.find("a full setup is built on Install.exe"), std::string::npos) << full.err;
    EXPECT_FALSE(fs::exists(Setup("Full.exe")));

    const RunResult small = BuildFrom("b", 2, "Small.exe", {"--base", Setup("A.exe")});
    EXPECT_EQ(small.code, 0) << small.err;
    EXPECT_EQ(small.err.find("note:"), std::string::npos) << small.err;

    // The full program: its resources name the wizard's pictures.
    std::string withPictures = StubBytes();
    const std::string name = Utf16("BG_WELCOME");
    withPictures.replace(withPictures.size() - name.size(), name.size(), name);
    WriteFile(stub_, withPictures);
    const RunResult large = BuildFrom("b", 2, "Large.exe", {"--base", Setup("A.exe")});
    EXPECT_EQ(large.code, 0) << large.err;
    EXPECT_NE(large.err.find("setup-package: note: an update never shows the wizard: built on Update.exe (beside"
                             " Install.exe, the same program without the wizard's pictures) it is about 1 MB smaller\n"),
              std::string::npos) << large.err;
}

}  // namespace
}  // namespace vx::test
