// What the progress line says, and that it draws nothing without a stream.
#include <gtest/gtest.h>

#include <sstream>

#include "tools/setup-package/ProgressLine.h"

namespace vx::tool {
namespace {

using namespace std::chrono_literals;

constexpr std::uint64_t kMiB = 1024 * 1024;

struct Moment {
    std::uint64_t bytesDone;
    std::chrono::milliseconds elapsed;
    const char* text;
};

TEST(ProgressLine, CountsBytesFilesRateAndTimeLeft) {
    // Four files: 10 MiB, an empty one, 30 MiB, 60 MiB.
    const ProgressLine line(nullptr, "build", {10 * kMiB, 0, 30 * kMiB, 60 * kMiB});
    for (const auto& moment : std::vector<Moment>{
             {0, 0ms, "build: 0.0/100.0 MiB 0 %, 0/4 files"},
             {5 * kMiB, 100ms, "build: 5.0/100.0 MiB 5 %, 0/4 files"},  // too early for a rate
             {10 * kMiB, 1000ms, "build: 10.0/100.0 MiB 10 %, 2/4 files, 10.0 MiB/s, 9 s left"},
             {40 * kMiB, 2000ms, "build: 40.0/100.0 MiB 40 %, 3/4 files, 20.0 MiB/s, 3 s left"},
             {1 * kMiB, 2000ms, "build: 1.0/100.0 MiB 1 %, 0/4 files, 0.5 MiB/s, 3 min 18 s left"},
             {100 * kMiB, 4000ms, "build: 100.0/100.0 MiB 100 %, 4/4 files, 25.0 MiB/s, 0 s left"},
         })
        EXPECT_EQ(line.Text(moment.bytesDone, moment.elapsed), moment.text) << moment.bytesDone;
}

TEST(ProgressLine, EmptyPayloadIsComplete) {
    const ProgressLine line(nullptr, "verify", {0, 0});
    EXPECT_EQ(line.Text(0, 1s), "verify: 0.0/0.0 MiB 100 %, 2/2 files");
}

TEST(ProgressLine, RedrawsOneLineAndClearsIt) {
    std::ostringstream terminal;
    {
        ProgressLine line(&terminal, "build", {kMiB, kMiB});
        line.Update(kMiB);
        line.Finish();
    }
    const std::string drawn = terminal.str();
    EXPECT_EQ(drawn.rfind("\rbuild: 1.0/2.0 MiB 50 %, 1/2 files", 0), 0u) << drawn;
    EXPECT_NE(drawn.find("\rbuild: 2.0/2.0 MiB 100 %, 2/2 files"), std::string::npos) << drawn;
    EXPECT_EQ(drawn.find('\n'), std::string::npos) << "one line, redrawn";
    // Ends with the line blanked and the cursor at its start, for the summary.
    const std::size_t lastReturn = drawn.rfind('\r');
    const std::size_t blankStart = drawn.rfind('\r', lastReturn - 1);
    EXPECT_EQ(drawn.substr(blankStart + 1, lastReturn - blankStart - 1).find_first_not_of(' '), std::string::npos);
}

TEST(ProgressLine, AnErrorStartsOnAFreshLine) {
    std::ostringstream terminal;
    {
        ProgressLine line(&terminal, "build", {kMiB});
        line.Update(10);
    }
    EXPECT_EQ(terminal.str().back(), '\n');
}

}  // namespace
}  // namespace vx::tool
