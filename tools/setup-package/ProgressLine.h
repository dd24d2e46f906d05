#pragma once
// One line on a terminal that a long command keeps redrawing: bytes and files
// done, the rate and the time left. It is drawn only when the command was
// given a stream for it (a terminal, and no --quiet); at the end the line is
// cleared, so the command's summary stands alone.
#include <chrono>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace vx::tool {

class ProgressLine {
public:
    using Clock = std::chrono::steady_clock;

    // `fileSizes` in the order the files are worked on; `to` is null for no line.
    ProgressLine(std::ostream* to, std::string action, const std::vector<std::uint64_t>& fileSizes);
    ~ProgressLine();
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    // Bytes done so far, counted from the first file; drawn at most ten times
    // a second.
    void Update(std::uint64_t bytesDone);
    // Draws the final state and clears the line.
    void Finish();

    std::uint64_t Total() const { return total_; }

    // The line's text, without the carriage return: exposed for tests.
    std::string Text(std::uint64_t bytesDone, Clock::duration elapsed) const;

private:
    void Draw(std::uint64_t bytesDone);

    std::ostream* to_;
    std::string action_;
    std::vector<std::uint64_t> fileEnds_;  // where each file's bytes end
    std::uint64_t total_ = 0;
    Clock::time_point start_ = Clock::now();
    Clock::time_point lastDraw_{};
    std::size_t drawnWidth_ = 0;
    bool finished_ = false;
};

}  // namespace vx::tool
