#include "tools/setup-package/ProgressLine.h"

#include <algorithm>
#include <cstdio>

namespace vx::tool {

namespace {

std::string Mebibytes(std::uint64_t bytes) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(bytes) / (1024.0 * 1024.0));
    return text;
}

std::string Duration(double seconds) {
    const auto whole = static_cast<long long>(seconds + 0.5);
    if (whole < 60) return std::to_string(whole) + " s";
    return std::to_string(whole / 60) + " min " + std::to_string(whole % 60) + " s";
}

}  // namespace

ProgressLine::ProgressLine(std::ostream* to, std::string action, const std::vector<std::uint64_t>& fileSizes)
    : to_(to), action_(std::move(action)) {
    fileEnds_.reserve(fileSizes.size());
    for (const auto size : fileSizes) fileEnds_.push_back(total_ += size);
}

ProgressLine::~ProgressLine() {
    // Left early by an error: the error message starts on a clean line.
    if (to_ && drawnWidth_ && !finished_) *to_ << "\n" << std::flush;
}

std::string ProgressLine::Text(std::uint64_t bytesDone, Clock::duration elapsed) const {
    bytesDone = std::min(bytesDone, total_);
    // Files done: every file whose last byte is done (empty ones included).
    const std::size_t files = static_cast<std::size_t>(
        std::upper_bound(fileEnds_.begin(), fileEnds_.end(), bytesDone) - fileEnds_.begin());
    const double seconds = std::chrono::duration<double>(elapsed).count();
    // Short enough for an 80-column terminal, where a wrapped line could not be redrawn.
    std::string text = action_ + ": " + Mebibytes(bytesDone) + "/" + Mebibytes(total_) + " MiB ";
    text += std::to_string(total_ ? bytesDone * 100 / total_ : 100) + " %";
    text += ", " + std::to_string(files) + "/" + std::to_string(fileEnds_.size()) + " files";
    if (seconds >= 0.2 && bytesDone > 0) {
        const double rate = static_cast<double>(bytesDone) / seconds;
        text += ", " + Mebibytes(static_cast<std::uint64_t>(rate)) + " MiB/s";
        text += ", " + Duration(static_cast<double>(total_ - bytesDone) / rate) + " left";
    }
    return text;
}

void ProgressLine::Update(std::uint64_t bytesDone) {
    if (!to_ || finished_) return;
    const auto now = Clock::now();
    if (drawnWidth_ && now - lastDraw_ < std::chrono::milliseconds(100)) return;
    lastDraw_ = now;
    Draw(bytesDone);
}

void ProgressLine::Finish() {
    if (!to_ || finished_) return;
    Draw(total_);
    *to_ << "\r" << std::string(drawnWidth_, ' ') << "\r" << std::flush;
    finished_ = true;
}

void ProgressLine::Draw(std::uint64_t bytesDone) {
    const std::string text = Text(bytesDone, Clock::now() - start_);
    // Blanks cover what is left of a longer earlier line.
    *to_ << "\r" << text << std::string(drawnWidth_ > text.size() ? drawnWidth_ - text.size() : 0, ' ') << std::flush;
    drawnWidth_ = std::max(drawnWidth_, text.size());
}

}  // namespace vx::tool
