#pragma once
// The install's files on disk, through the Win32 layer. The staged entries'
// file calls run on worker threads (BackgroundFiles).
#include "engine/BackgroundFiles.h"
#include "engine/FileSink.h"

namespace vx {

class DiskFileSink final : public FileSink {
public:
    bool FileExists(const std::string& path) override;
    bool FolderExists(const std::string& path) override;
    void MakeFolder(const std::string& path) override;
    // Never throws: a file that cannot be created or written is told by
    // FinishWrites, a full drive also by the next Write.
    std::unique_ptr<OutputFile> Create(const std::string& path, std::uint64_t size) override;
    void WriteWholeFile(const std::string& path, const std::string& content) override;
    void MakeReplaceable(const std::string& target) override;
    void MoveIntoPlace(const std::string& file, const std::string& target) override;
    bool MoveFolderIntoPlace(const std::string& folder, const std::string& target,
                             const std::vector<std::string>& targetsInside) override;
    void RemoveFile(const std::string& path) override;
    void RemoveEmptyFolder(const std::string& path) override;
    FolderContents ContentsOf(const std::string& folder) override;
    std::vector<FailedWrite> FinishWrites() override;

private:
    BackgroundFiles background_;
};

}  // namespace vx
