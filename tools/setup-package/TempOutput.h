#pragma once
// An output file written under a temporary name next to its final place and
// renamed into place only when complete; removed when dropped uncommitted,
// so a failed build leaves no half-made file behind, nor does Ctrl-C or a
// termination request (Interrupt.h).
#include <filesystem>
#include <fstream>
#include <optional>

#include "tools/setup-package/Interrupt.h"

namespace vx::tool {

class TempOutput {
public:
    explicit TempOutput(std::filesystem::path target);
    ~TempOutput();
    TempOutput(const TempOutput&) = delete;
    TempOutput& operator=(const TempOutput&) = delete;

    std::ofstream& Stream() { return stream_; }
    const std::filesystem::path& TempPath() const { return temp_; }
    // Closes the stream (the file stays under its temporary name); throws
    // CommandFailed.
    void Close();
    // Closes the stream and renames the file into place, executable for
    // whoever may read it (the output is a program); throws CommandFailed.
    void Commit();

private:
    std::filesystem::path target_;
    std::filesystem::path temp_;
    std::ofstream stream_;
    bool committed_ = false;
    std::optional<InterruptGuard> guard_;  // ends after the destructor removed the file
};

}  // namespace vx::tool
