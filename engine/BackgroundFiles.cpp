#include "engine/BackgroundFiles.h"

namespace vx {

namespace {
// Flushes wait on the disk, not the processor: several at once let the file
// system write them together.
constexpr unsigned kFlushThreads = 4;
// Files closed but not yet durable, each holding its handle: a bound keeps a
// run of small files from opening thousands at once.
constexpr std::size_t kWaitingFlushes = 64;
// Calls waiting for the writer, most of them pieces of up to 1 MiB: what the
// inflating thread may run ahead by.
constexpr std::size_t kWaitingWrites = 16;
}  // namespace

BackgroundFiles::BackgroundFiles() : flushes_(kFlushThreads, kWaitingFlushes), writer_(1, kWaitingWrites) {}

BackgroundFiles::~BackgroundFiles() {
    try {
        Finish();
    } catch (const std::exception&) {
        // Told by the Finish the run made, if it made one.
    }
}

void BackgroundFiles::Attempt(File& file, Step step, const std::vector<char>* bytes, std::uint32_t dosDateTime) {
    if (file.failure) return;
    try {
        switch (step) {
        case Step::Open:
            file.writer.emplace(file.path, 0, file.top);
            break;
        case Step::Write:
            file.writer->Write(bytes->data(), bytes->size());
            break;
        case Step::Stamp:
            file.writer->SetLastWriteTime(dosDateTime);
            break;
        case Step::FlushAndClose:
            file.writer->Flush();
            file.writer->Close();
            file.writer.reset();
            break;
        }
    } catch (const FileWriteError& error) {
        const bool full = dynamic_cast<const DiskFullError*>(&error) != nullptr;
        file.failure = FailedWrite{file.path, error, full};
        file.writer.reset();  // never a file left open
        if (full && !diskFullClaimed_.test_and_set()) {  // the first full drive is told
            diskFullError_ = error;
            diskFull_.store(true, std::memory_order_release);
        }
    } catch (const std::exception& error) {
        file.failure = FailedWrite{file.path, FileWriteError(error.what())};
        file.writer.reset();
    }
}

BackgroundFiles::File& BackgroundFiles::Open(const std::string& path, const std::string& top) {
    File& file = files_.emplace_back(File{path, top, std::nullopt, std::nullopt});
    writer_.Post([this, &file] { Attempt(file, Step::Open); });
    return file;
}

void BackgroundFiles::Write(File& file, const void* data, std::size_t length) {
    if (diskFull_.load(std::memory_order_acquire))
        throw DiskFullError(diskFullError_->what(), diskFullError_->SystemText());
    std::vector<char> bytes(static_cast<const char*>(data), static_cast<const char*>(data) + length);
    writer_.Post([this, &file, bytes = std::move(bytes)] { Attempt(file, Step::Write, &bytes); });
}

void BackgroundFiles::Close(File& file, std::uint32_t dosDateTime) {
    writer_.Post([this, &file, dosDateTime] {
        Attempt(file, Step::Stamp, nullptr, dosDateTime);
        if (file.failure) return;
        // On the disk before it replaces anything (Finish comes before the
        // first move): a power cut after the switch must not find the name
        // pointing at bytes never written.
        flushes_.Post([this, &file] { Attempt(file, Step::FlushAndClose); });
    });
}

void BackgroundFiles::Abandon(File& file) {
    writer_.Post([&file] { file.writer.reset(); });
}

std::vector<FailedWrite> BackgroundFiles::Finish() {
    // An error a worker could not keep with its file (no memory left) fails
    // the whole run: every file is closed, the error goes to the run.
    std::exception_ptr thrown;
    for (win::BackgroundJobs* jobs : {&writer_, &flushes_}) {  // the writer's last calls queue flushes
        try {
            jobs->Wait();
        } catch (...) {
            if (!thrown) thrown = std::current_exception();
        }
    }
    if (thrown) {
        files_.clear();
        std::rethrow_exception(thrown);
    }
    std::vector<FailedWrite> failed;
    for (File& file : files_)
        if (file.failure) failed.push_back(std::move(*file.failure));
    files_.clear();
    return failed;
}

}  // namespace vx
