#include "engine/DiskFileSink.h"

#include <stdexcept>

#include "platform/win/FileReplace.h"
#include "platform/win/FileWriter.h"
#include "platform/win/Files.h"

namespace vx {

namespace {

class DiskFile final : public OutputFile {
public:
    // Not sized ahead: a file that fails part-way never looks complete.
    explicit DiskFile(const std::string& path) : writer_(path) {}
    void Write(const void* data, std::size_t length) override { writer_.Write(data, length); }
    void Close(std::uint32_t dosDateTime) override {
        writer_.SetLastWriteTime(dosDateTime);
        // On the disk before it replaces anything: a power cut after the
        // switch must not find the name pointing at bytes never written.
        writer_.Flush();
        writer_.Close();
    }

private:
    win::FileWriter writer_;
};

}  // namespace

bool DiskFileSink::FileExists(const std::string& path) { return win::FileExists(path); }

bool DiskFileSink::FolderExists(const std::string& path) { return win::DirectoryExists(path); }

void DiskFileSink::MakeFolder(const std::string& path) {
    if (path.empty()) throw std::runtime_error("Cannot create directory \"\"");
    win::ForceDirectories(path);
}

std::unique_ptr<OutputFile> DiskFileSink::Create(const std::string& path, std::uint64_t) {
    return std::make_unique<DiskFile>(path);
}

void DiskFileSink::WriteWholeFile(const std::string& path, const std::string& content) {
    win::WriteWholeFile(path, content);
}

void DiskFileSink::MoveIntoPlace(const std::string& file, const std::string& target) {
    win::MoveIntoPlace(file, target);
}

void DiskFileSink::RemoveFile(const std::string& path) { win::RemoveFile(path); }

void DiskFileSink::RemoveEmptyFolder(const std::string& path) { win::RemoveEmptyFolder(path); }

std::vector<std::string> DiskFileSink::FilesIn(const std::string& folder) { return win::FilesIn(folder); }

}  // namespace vx
