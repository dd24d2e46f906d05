#pragma once
// An output file written under a temporary name next to its final place and
// renamed into place only when complete; removed when dropped uncommitted,
// so a failed build leaves no half-made file behind.
#include <filesystem>
#include <fstream>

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
    // Closes the stream and renames the file into place; throws CommandFailed.
    void Commit();

private:
    std::filesystem::path target_;
    std::filesystem::path temp_;
    std::ofstream stream_;
    bool committed_ = false;
};

}  // namespace vx::tool
