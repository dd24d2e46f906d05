#pragma once
// The install's files on disk, through the Win32 layer. The staged entries'
// file calls run on worker threads (BackgroundFiles).
#include <functional>

#include "engine/BackgroundFiles.h"
#include "engine/FileSink.h"
#include "platform/win/LinkSafe.h"

namespace vx {

class DiskFileSink final : public FileSink {
public:
    // Hears of every link met: what was done with it, and where.
    using LinkNote = std::function<void(const std::string& what, const std::string& link)>;
    explicit DiskFileSink(LinkNote note = {}) : note_(std::move(note)) {}
    void KeepInside(const std::string& folder) override { top_ = folder; }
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
    std::string ReadSmallFile(const std::string& path) override;
    std::unique_ptr<ByteSource> OpenForReading(const std::string& path) override;
    void RemoveEmptyFolder(const std::string& path) override;
    FolderContents ContentsOf(const std::string& folder) override;
    std::vector<FailedWrite> FinishWrites() override;

private:
    // Tells the link a call met; true when one stood in the way and stays.
    bool Noted(const win::LinkSafeResult& result);

    LinkNote note_;
    std::string top_;
    BackgroundFiles background_;
};

}  // namespace vx
