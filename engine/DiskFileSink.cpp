#include "engine/DiskFileSink.h"

#include <stdexcept>

#include "platform/win/DurableFiles.h"
#include "platform/win/FileReplace.h"
#include "platform/win/FileWriter.h"
#include "platform/win/Files.h"

namespace vx {

namespace {

class DiskFile final : public OutputFile {
public:
    DiskFile(BackgroundFiles& background, const std::string& path) : background_(background), file_(background.Open(path)) {}
    ~DiskFile() override {
        if (!closed_) background_.Abandon(file_);
    }
    void Write(const void* data, std::size_t length) override { background_.Write(file_, data, length); }
    void Close(std::uint32_t dosDateTime) override {
        background_.Close(file_, dosDateTime);
        closed_ = true;
    }

private:
    BackgroundFiles& background_;
    BackgroundFiles::File& file_;
    bool closed_ = false;
};

}  // namespace

std::vector<FailedWrite> DiskFileSink::FinishWrites() { return background_.Finish(); }

bool DiskFileSink::FileExists(const std::string& path) { return win::FileExists(path); }

bool DiskFileSink::FolderExists(const std::string& path) { return win::DirectoryExists(path); }

void DiskFileSink::MakeFolder(const std::string& path) {
    if (path.empty()) throw std::runtime_error("Cannot create directory \"\"");
    win::ForceDirectories(path);
}

std::unique_ptr<OutputFile> DiskFileSink::Create(const std::string& path, std::uint64_t) {
    return std::make_unique<DiskFile>(background_, path);
}

void DiskFileSink::WriteWholeFile(const std::string& path, const std::string& content) {
    win::WriteWholeFile(path, content);
}

void DiskFileSink::MakeReplaceable(const std::string& target) { win::MakeReplaceable(target); }

void DiskFileSink::MoveIntoPlace(const std::string& file, const std::string& target) {
    win::MoveIntoPlace(file, target);
}

void DiskFileSink::RemoveFile(const std::string& path) { win::RemoveFile(path); }

void DiskFileSink::RemoveEmptyFolder(const std::string& path) { win::RemoveEmptyFolder(path); }

bool DiskFileSink::MoveFolderIntoPlace(const std::string& folder, const std::string& target,
                                       const std::vector<std::string>&) {
    return win::MoveFolderIntoPlace(folder, target);
}

FolderContents DiskFileSink::ContentsOf(const std::string& folder) {
    win::FolderListing tree = win::TreeBelow(folder);
    return {std::move(tree.files), std::move(tree.folders)};
}

}  // namespace vx
