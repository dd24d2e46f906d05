// What the output holds and where it goes: nothing of the build machine,
// nothing of earlier builds, executable, and nothing left after a stop.
#include "BuilderFixture.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <set>

#include "engine/package/PackageLayout.h"
#include "engine/package/PackageReader.h"
#include "tools/setup-package/TempOutput.h"

namespace vx::test {
namespace {

std::vector<std::string> Names(const fs::path& setup) {
    StdioByteSource source(setup);
    std::vector<std::string> names;
    for (const auto& entry : PackageReader(source).ReadManifest().entries) names.push_back(entry.name);
    return names;
}

std::set<fs::path> Listing(const fs::path& folder) {
    std::set<fs::path> paths;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) paths.insert(entry.path());
    return paths;
}

// The build folder's path and name never reach the package: the same payload
// gives the same bytes under any folder, however it is spelt.
TEST_F(BuilderFixture, TheBuildFolderLeavesNoTraceInTheOutput) {
    WriteSource("VazErevor.exe", "main");
    WriteSource("data/level1.pak", std::string(5000, 'x'));
    ASSERT_EQ(Build().code, 0);
    const std::string reference = ReadBytes(Out());
    EXPECT_EQ(reference.find(Src()), std::string::npos);

    for (const char* folder : {"o'brien", "S\xC3\xB8ren", "\xED\x95\x9C\xEA\xB5\xAD \xEB\xB9\x8C\xEB\x93\x9C"}) {
        const fs::path elsewhere = root_ / folder / "product";
        fs::create_directories(elsewhere);
        fs::copy(Src(), elsewhere, fs::copy_options::recursive);
        for (const auto& entry : fs::recursive_directory_iterator(Src()))
            fs::last_write_time(elsewhere / fs::relative(entry.path(), Src()), entry.last_write_time());
        const fs::path out = root_ / "out" / (std::string(folder) + ".exe");
        const auto result = Run(WithRelease({"build", "--stub", stub_, "--from", elsewhere, "--out", out}));
        ASSERT_EQ(result.code, 0) << folder << ": " << result.err;
        EXPECT_TRUE(ReadBytes(out) == reference) << folder;
    }
    EXPECT_NE(reference.find("VazErevor.exe|.|4|"), std::string::npos) << "the folder field is the neutral \".\"";
}

TEST_F(BuilderFixture, ExcludedNamesAndTheBuildsOwnFilesAreNotPacked) {
    WriteSource("VazErevor.exe", "main");
    WriteSource(".git/HEAD", "ref");
    WriteSource("data/cache/a.tmp", "t");
    WriteSource("data/level.pak", "p");
    WriteSource("data/notes.tmp", "t");
    WriteSource("Setup.exe", "an earlier build");
    WriteSource("Setup.exe.partial-4711", "an interrupted build");
    const auto result = Run(WithRelease({"build", "--stub", stub_, "--from", Src(), "--out", Src() + "/Setup.exe",
                                         "--exclude", ".git", "--exclude", "*.tmp", "--exclude", "data/cache"}));
    ASSERT_EQ(result.code, 0) << result.err;
    EXPECT_EQ(Names(Src() + "/Setup.exe"), (std::vector<std::string>{"VazErevor.exe", "data\\level.pak"}));
    EXPECT_EQ(result.err.find(".git"), std::string::npos) << "an excluded name is not warned about: " << result.err;
}

TEST_F(BuilderFixture, OneFileIsOneFile) {
    WriteSource("VazErevor.exe", "m");
    const auto result = Build();
    ASSERT_EQ(result.code, 0) << result.err;
    EXPECT_EQ(result.out, "wrote " + Out() + ": release 1.2.1122.0, 1 file, 1 byte\n");
}

TEST_F(BuilderFixture, TheOutputIsExecutable) {
    WriteSource("VazErevor.exe", "main");
    ASSERT_EQ(Build().code, 0);
    EXPECT_EQ(access(Out().c_str(), X_OK), 0);
}

// A termination request while the output is being written removes the
// temporary file and ends the program by the same signal. The child raises
// the signal itself once its file exists, so the stop cannot come too late.
TEST_F(BuilderFixture, ATerminatedBuildLeavesNothingBehind) {
    for (const int signal : {SIGINT, SIGTERM}) {
        const auto before = Listing(root_);
        const pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            tool::TempOutput output(Out());
            output.Stream() << "half a setup program" << std::flush;
            if (!fs::exists(output.TempPath())) _exit(3);
            raise(signal);
            _exit(4);  // the signal did not end the program
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << status;
        EXPECT_EQ(WTERMSIG(status), signal);
        EXPECT_EQ(Listing(root_), before);
    }
}

// A termination request while the signer runs ends the signer's processes
// before the builder ends, so nothing brings the temporary file back: the
// signer below would move its signed copy onto it once it goes on. It says
// that it runs through a pipe, so the stop cannot come too early, and then
// waits on another pipe that nobody writes.
TEST_F(BuilderFixture, ATerminatedBuildEndsItsSignerToo) {
    WriteSource("UnInstall.exe", "MZ uninstaller");
    const fs::path pipes = root_ / "pipes";
    fs::create_directories(pipes);
    const std::string running = (pipes / "running").string(), onward = (pipes / "onward").string();
    ASSERT_EQ(mkfifo(running.c_str(), 0600), 0);
    ASSERT_EQ(mkfifo(onward.c_str(), 0600), 0);
    const std::string signer = "cp %1 %1.signed && echo $$ > '" + running + "' && read line < '" + onward +
                               "'; mv %1.signed %1";
    const auto before = Listing(root_);

    // Opened before the child starts, so the signer's echo finds a reader.
    const int fromSigner = open(running.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(fromSigner, 0);
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) _exit(Build({"--sign-command", signer}).code == 0 ? 3 : 4);

    std::string said;
    for (int waited = 0; said.find('\n') == std::string::npos && waited < 120'000; waited += 100) {
        pollfd ready{fromSigner, POLLIN, 0};
        if (poll(&ready, 1, 100) == 1) {
            char buffer[32];
            const ssize_t got = read(fromSigner, buffer, sizeof buffer);
            if (got > 0) said.append(buffer, static_cast<std::size_t>(got));
        }
        if (waitpid(child, nullptr, WNOHANG) == child) break;
    }
    close(fromSigner);
    ASSERT_NE(said.find('\n'), std::string::npos) << "the signer never said that it runs";
    const pid_t shell = std::stoi(said);  // the signer's shell

    ASSERT_EQ(kill(child, SIGTERM), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    const bool signerGone = kill(shell, 0) == -1 && errno == ESRCH;
    if (!signerGone) kill(shell, SIGKILL);
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << status;
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
    EXPECT_TRUE(signerGone) << "the signer outlived the builder";
    EXPECT_EQ(Listing(root_), before) << "no temporary file, no signed copy";
}

TEST_F(BuilderFixture, ListingAPlainProgramSaysItHoldsNoPackage) {
    const auto result = Run({"list", stub_});
    EXPECT_EQ(result.code, 1);
    EXPECT_NE(result.err.find("this file holds no package"), std::string::npos) << result.err;
}

// A failed extract takes away what it made, and only that.
TEST_F(BuilderFixture, AFailedExtractRemovesTheFoldersItMade) {
    WriteSource("VazErevor.exe", std::string(100000, 'v'));
    WriteSource("data/deep/level.pak", std::string(100000, 'p'));
    ASSERT_EQ(Build().code, 0);
    DamageLastPayloadByte();

    const fs::path fresh = root_ / "fresh" / "target";
    EXPECT_EQ(Run({"extract", Out(), fresh}).code, 1);
    EXPECT_FALSE(fs::exists(root_ / "fresh"));

    const fs::path existing = root_ / "existing";
    WriteFile(existing / "mine.txt", "mine");
    const auto before = Listing(existing);
    EXPECT_EQ(Run({"extract", Out(), existing, "--force"}).code, 1);
    EXPECT_EQ(Listing(existing), before);
}

}  // namespace
}  // namespace vx::test
