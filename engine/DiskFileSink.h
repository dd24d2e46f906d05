#pragma once
// The install's files on disk, through the Win32 layer.
#include "engine/FileSink.h"

namespace vx {

class DiskFileSink final : public FileSink {
public:
    bool FileExists(const std::string& path) override;
    bool FolderExists(const std::string& path) override;
    void MakeFolder(const std::string& path) override;
    std::unique_ptr<OutputFile> Create(const std::string& path, std::uint64_t size) override;
    void WriteWholeFile(const std::string& path, const std::string& content) override;
    void MoveIntoPlace(const std::string& file, const std::string& target) override;
    void RemoveFile(const std::string& path) override;
    void RemoveEmptyFolder(const std::string& path) override;
    std::vector<std::string> FilesIn(const std::string& folder) override;
};

}  // namespace vx
