#pragma once
// The install's files on disk, through the Win32 layer.
#include <deque>
#include <memory>
#include <optional>

#include "engine/FileSink.h"
#include "platform/win/BackgroundJobs.h"

namespace vx {

class DiskFileSink final : public FileSink {
public:
    DiskFileSink();
    ~DiskFileSink() override;

    bool FileExists(const std::string& path) override;
    bool FolderExists(const std::string& path) override;
    void MakeFolder(const std::string& path) override;
    std::unique_ptr<OutputFile> Create(const std::string& path, std::uint64_t size) override;
    void WriteWholeFile(const std::string& path, const std::string& content) override;
    void MoveIntoPlace(const std::string& file, const std::string& target) override;
    bool MoveFolderIntoPlace(const std::string& folder, const std::string& target,
                             const std::vector<std::string>& targetsInside) override;
    void RemoveFile(const std::string& path) override;
    void RemoveEmptyFolder(const std::string& path) override;
    FolderContents ContentsOf(const std::string& folder) override;
    std::vector<FailedWrite> FinishWrites() override;

    // A closed file's flush, on a worker thread: it waits for the disk while
    // the next entries inflate. Its failure waits for FinishWrites.
    void FlushInBackground(std::function<void()> flushAndClose, const std::string& path);

private:
    // One flush handed to the workers; only its own job writes `failure`,
    // read once the workers are done with it.
    struct Flush {
        std::string path;
        std::optional<FailedWrite> failure;
    };
    std::deque<Flush> flushes_;  // a deque: each job keeps its element's address
    std::unique_ptr<win::BackgroundJobs> workers_;
};

}  // namespace vx
