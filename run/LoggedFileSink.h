#pragma once
// The install's files, told to the install log on their way to the disk:
// every file written, kept or failed (with the system's reason).
#include "engine/FileSink.h"
#include "run/InstallLog.h"

namespace vx {

class LoggedFileSink final : public FileSink {
public:
    LoggedFileSink(FileSink& files, InstallLog& log) : files_(files), log_(log) {}

    void KeepInside(const std::string& folder) override { files_.KeepInside(folder); }
    // An existing file is asked about only by the keep rule: it stays.
    bool FileExists(const std::string& path) override;
    bool FolderExists(const std::string& path) override { return files_.FolderExists(path); }
    void MakeFolder(const std::string& path) override { files_.MakeFolder(path); }
    // A temporary's failures are logged under its own name.
    std::unique_ptr<OutputFile> Create(const std::string& path, std::uint64_t size) override;
    void WriteWholeFile(const std::string& path, const std::string& content) override;
    // A file that cannot be replaced is logged with the reason.
    void MakeReplaceable(const std::string& target) override;
    // A file is written once it is in place.
    void MoveIntoPlace(const std::string& file, const std::string& target) override;
    void RemoveFile(const std::string& path) override { files_.RemoveFile(path); }
    void RemoveEarlierFile(const std::string& path) override;
    std::string ReadSmallFile(const std::string& path) override { return files_.ReadSmallFile(path); }
    std::unique_ptr<ByteSource> OpenForReading(const std::string& path) override { return files_.OpenForReading(path); }
    void RemoveEmptyFolder(const std::string& path) override { files_.RemoveEmptyFolder(path); }
    // Every file inside counts as written once the folder is in place.
    bool MoveFolderIntoPlace(const std::string& folder, const std::string& target,
                             const std::vector<std::string>& targetsInside) override;
    FolderContents ContentsOf(const std::string& folder) override { return files_.ContentsOf(folder); }
    // A temporary that could not be made durable is logged under its name.
    std::vector<FailedWrite> FinishWrites() override;

private:
    FileSink& files_;
    InstallLog& log_;
};

// The reason an install log gives for a failed write: the system's text when
// there is one, else the error's own text.
std::string FailureReason(const std::exception& error);

}  // namespace vx
