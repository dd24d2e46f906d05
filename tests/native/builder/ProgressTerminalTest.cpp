// The built setup-package draws its progress line on a terminal (a
// pseudo-terminal here) and never into a pipe or with --quiet.
#include <fcntl.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include "BuilderFixture.h"

namespace vx::test {
namespace {

struct Captured {
    int code = -1;
    std::string err;  // the standard error as written
};

// Runs the tool with its standard error on a pseudo-terminal (or a pipe) and
// its standard output on /dev/null.
Captured RunTool(const std::vector<std::string>& args, bool terminal) {
    int master = -1;
    int pipeEnds[2] = {-1, -1};
    if (terminal) {
        int slave = -1;
        EXPECT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
        pipeEnds[0] = master;
        pipeEnds[1] = slave;
    } else {
        EXPECT_EQ(pipe(pipeEnds), 0);
    }
    const pid_t child = fork();
    if (child == 0) {
        dup2(pipeEnds[1], STDERR_FILENO);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        std::vector<char*> argv{const_cast<char*>(SETUP_PACKAGE_EXE)};
        for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        execv(SETUP_PACKAGE_EXE, argv.data());
        _exit(127);
    }
    close(pipeEnds[1]);
    Captured captured;
    char buffer[4096];
    for (;;) {
        const ssize_t got = read(pipeEnds[0], buffer, sizeof buffer);
        if (got <= 0) break;  // end of a pipe, or EIO once a terminal's last writer is gone
        captured.err.append(buffer, static_cast<std::size_t>(got));
    }
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    captured.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return captured;
}

class ProgressOnTerminal : public BuilderFixture {
protected:
    void SetUp() override {
        BuilderFixture::SetUp();
        WriteSource("a.pak", std::string(3 << 20, 'a'));
        WriteSource("VazErevor.exe", "b");
    }
    std::vector<std::string> BuildArgs() const {
        return WithRelease({"build", "--stub", stub_.string(), "--from", Src(), "--out", Out()});
    }
};

// Each command in turn (verify and extract read what build wrote) ends its
// line at the whole payload.
TEST_F(ProgressOnTerminal, BuildVerifyAndExtractDrawTheirLine) {
    for (const auto& [command, args] : std::vector<std::pair<std::string, std::vector<std::string>>>{
             {"build", BuildArgs()},
             {"verify", {"verify", Out()}},
             {"extract", {"extract", Out(), (root_ / "x").string()}},
         }) {
        const auto result = RunTool(args, true);
        ASSERT_EQ(result.code, 0) << command << ": " << result.err;
        EXPECT_NE(result.err.find("\r" + command + ": 3.0/3.0 MiB 100 %, 2/2 files"), std::string::npos)
            << result.err;
    }
}

TEST_F(ProgressOnTerminal, NothingInAPipeOrWhenQuiet) {
    WriteSource("UnInstall.exe", "MZ uninstaller");  // no warning either
    auto quietBuild = BuildArgs();
    quietBuild.push_back("--quiet");
    for (const auto& [label, args, terminal] : std::vector<std::tuple<const char*, std::vector<std::string>, bool>>{
             {"build, pipe", BuildArgs(), false},
             {"build --quiet, terminal", quietBuild, true},
             {"verify, pipe", {"verify", Out()}, false},
             {"verify --quiet, terminal", {"verify", Out(), "--quiet"}, true},
             {"extract --quiet, terminal", {"extract", Out(), (root_ / "x").string(), "--quiet"}, true},
         }) {
        const auto result = RunTool(args, terminal);
        EXPECT_EQ(result.code, 0) << label << ": " << result.err;
        EXPECT_EQ(result.err, "") << label;
    }
}

}  // namespace
}  // namespace vx::test
