#include "engine/DiskFileSink.h"

#include <stdexcept>
#include <utility>

#include "platform/win/FileReplace.h"
#include "platform/win/FileWriter.h"
#include "platform/win/Files.h"

namespace vx {

namespace {

// Flushes wait on the disk, not the processor: several at once let the file
// system write them together while one thread inflates.
constexpr unsigned kFlushThreads = 4;
// Files closed but not yet flushed, each holding its handle: a bound keeps a
// run of small files from opening thousands at once.
constexpr std::size_t kWaitingFlushes = 64;

class DiskFile final : public OutputFile {
public:
    // Not sized ahead: a file that fails part-way never looks complete.
    DiskFile(const std::string& path, DiskFileSink& sink)
        : path_(path), writer_(std::make_shared<win::FileWriter>(path)), sink_(sink) {}
    void Write(const void* data, std::size_t length) override { writer_->Write(data, length); }
    void Close(std::uint32_t dosDateTime) override {
        writer_->SetLastWriteTime(dosDateTime);
        // On the disk before it replaces anything (FinishWrites comes before
        // the first move): a power cut after the switch must not find the
        // name pointing at bytes never written.
        sink_.FlushInBackground(
            [writer = std::move(writer_)] {
                writer->Flush();
                writer->Close();
            },
            path_);
    }

private:
    std::string path_;
    std::shared_ptr<win::FileWriter> writer_;
    DiskFileSink& sink_;
};

}  // namespace

DiskFileSink::DiskFileSink() = default;

DiskFileSink::~DiskFileSink() = default;  // the queue runs what is left, then ends

void DiskFileSink::FlushInBackground(std::function<void()> flushAndClose, const std::string& path) {
    if (!workers_) workers_ = std::make_unique<win::BackgroundJobs>(kFlushThreads, kWaitingFlushes);
    Flush& flush = flushes_.emplace_back(Flush{path, std::nullopt});
    workers_->Post([&flush, flushAndClose = std::move(flushAndClose)] {
        try {
            flushAndClose();
        } catch (const FileWriteError& error) {
            flush.failure = FailedWrite{flush.path, error, dynamic_cast<const DiskFullError*>(&error) != nullptr};
        } catch (const std::exception& error) {
            flush.failure = FailedWrite{flush.path, FileWriteError(error.what())};
        }
    });
}

std::vector<FailedWrite> DiskFileSink::FinishWrites() {
    if (workers_) workers_->Wait();
    std::vector<FailedWrite> failed;
    for (Flush& flush : flushes_)
        if (flush.failure) failed.push_back(std::move(*flush.failure));
    flushes_.clear();
    return failed;
}

bool DiskFileSink::FileExists(const std::string& path) { return win::FileExists(path); }

bool DiskFileSink::FolderExists(const std::string& path) { return win::DirectoryExists(path); }

void DiskFileSink::MakeFolder(const std::string& path) {
    if (path.empty()) throw std::runtime_error("Cannot create directory \"\"");
    win::ForceDirectories(path);
}

std::unique_ptr<OutputFile> DiskFileSink::Create(const std::string& path, std::uint64_t) {
    return std::make_unique<DiskFile>(path, *this);
}

void DiskFileSink::WriteWholeFile(const std::string& path, const std::string& content) {
    win::WriteWholeFile(path, content);
}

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
