#pragma once
// The install's files, told to the install log on their way to the disk:
// every file written, kept or failed (with the system's reason).
#include "engine/FileSink.h"
#include "startup/InstallLog.h"

namespace vx {

class LoggedFileSink final : public FileSink {
public:
    LoggedFileSink(FileSink& files, InstallLog& log) : files_(files), log_(log) {}

    // An existing file is asked about only by the keep rule: it stays.
    bool FileExists(const std::string& path) override;
    void MakeFolder(const std::string& path) override { files_.MakeFolder(path); }
    std::unique_ptr<OutputFile> Create(const std::string& path, std::uint64_t size) override;
    void WriteWholeFile(const std::string& path, const std::string& content) override;

private:
    FileSink& files_;
    InstallLog& log_;
};

// The reason an install log gives for a failed write: the system's text when
// there is one, else the error's own text.
std::string FailureReason(const std::exception& error);

}  // namespace vx
