#pragma once
// The file calls of the staged entries, off the thread that inflates: one
// writer thread creates, writes and closes the files in order, and a few
// more make each closed file durable, so inflating, writing and waiting on
// the disk overlap. A file's failures are kept for Finish; a full drive is
// also told to the next Write, so that the run stops at once.
#include <atomic>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "engine/FileSink.h"
#include "platform/win/BackgroundJobs.h"
#include "platform/win/FileWriter.h"

namespace vx {

class BackgroundFiles {
public:
    // One staged file; only the worker threads touch `writer` and `failure`
    // until Finish.
    struct File {
        std::string path;
        std::string top;  // nothing below it is written through a link
        std::optional<win::FileWriter> writer;
        std::optional<FailedWrite> failure;
    };

    BackgroundFiles();
    // Waits for every queued call.
    ~BackgroundFiles();
    BackgroundFiles(const BackgroundFiles&) = delete;
    BackgroundFiles& operator=(const BackgroundFiles&) = delete;

    // Creates or replaces the file at `path`, not sized ahead, passing
    // through no link below `top`.
    File& Open(const std::string& path, const std::string& top = {});
    // Queues a copy of the bytes. Throws DiskFullError once any file met a
    // full drive.
    void Write(File& file, const void* data, std::size_t length);
    // Sets the last-write time, then makes the file durable and closes it.
    void Close(File& file, std::uint32_t dosDateTime);
    // Closes a file that will not be finished (the run stops).
    void Abandon(File& file);
    // Waits until every file so far is written, durable and closed; returns
    // those that failed.
    std::vector<FailedWrite> Finish();

private:
    enum class Step { Open, Write, Stamp, FlushAndClose };
    // On a worker: takes the step on the file unless it failed before, and
    // keeps its failure. One function for every step: the setup program
    // stays small.
    void Attempt(File& file, Step step, const std::vector<char>* bytes = nullptr, std::uint32_t dosDateTime = 0);

    std::deque<File> files_;  // a deque: queued calls keep their file's address
    std::atomic_flag diskFullClaimed_ = ATOMIC_FLAG_INIT;
    std::optional<FileWriteError> diskFullError_;  // written by the claimer, then diskFull_ is set
    std::atomic<bool> diskFull_{false};
    // Declared last, ended first: their jobs use the members above.
    win::BackgroundJobs flushes_;
    win::BackgroundJobs writer_;
};

}  // namespace vx
