#include "run/LoggedFileSink.h"

namespace vx {

namespace {

class LoggedFile final : public OutputFile {
public:
    LoggedFile(std::unique_ptr<OutputFile> file, std::string path, InstallLog& log)
        : file_(std::move(file)), path_(std::move(path)), log_(log) {}

    void Write(const void* data, std::size_t length) override { Logged([&] { file_->Write(data, length); }); }

    // Only a temporary so far: the file counts as written once in place.
    void Close(std::uint32_t dosDateTime) override { Logged([&] { file_->Close(dosDateTime); }); }

private:
    template <typename Step>
    void Logged(Step&& step) {
        try {
            step();
        } catch (const std::exception& error) {
            log_.FileFailed(path_, FailureReason(error));
            throw;
        }
    }

    std::unique_ptr<OutputFile> file_;
    std::string path_;
    InstallLog& log_;
};

}  // namespace

std::string FailureReason(const std::exception& error) {
    const auto* writeError = dynamic_cast<const FileWriteError*>(&error);
    return writeError && !writeError->SystemText().empty() ? writeError->SystemText() : std::string(error.what());
}

bool LoggedFileSink::FileExists(const std::string& path) {
    const bool exists = files_.FileExists(path);
    if (exists) log_.FileKept(path);
    return exists;
}

std::unique_ptr<OutputFile> LoggedFileSink::Create(const std::string& path, std::uint64_t size) {
    try {
        return std::make_unique<LoggedFile>(files_.Create(path, size), path, log_);
    } catch (const std::exception& error) {
        log_.FileFailed(path, FailureReason(error));
        throw;
    }
}

void LoggedFileSink::MakeReplaceable(const std::string& target) {
    try {
        files_.MakeReplaceable(target);
    } catch (const std::exception& error) {
        log_.FileFailed(target, FailureReason(error));
        throw;
    }
}

void LoggedFileSink::MoveIntoPlace(const std::string& file, const std::string& target) {
    try {
        files_.MoveIntoPlace(file, target);
    } catch (const std::exception& error) {
        log_.FileFailed(target, FailureReason(error));
        throw;
    }
    log_.FileWritten(target);
}

bool LoggedFileSink::MoveFolderIntoPlace(const std::string& folder, const std::string& target,
                                         const std::vector<std::string>& targetsInside) {
    if (!files_.MoveFolderIntoPlace(folder, target, targetsInside)) return false;
    for (const std::string& file : targetsInside) log_.FileWritten(file);
    return true;
}

std::vector<FailedWrite> LoggedFileSink::FinishWrites() {
    std::vector<FailedWrite> failed = files_.FinishWrites();
    for (const FailedWrite& write : failed) log_.FileFailed(write.path, FailureReason(write.error));
    return failed;
}

void LoggedFileSink::RemoveEarlierFile(const std::string& path) {
    files_.RemoveEarlierFile(path);
    log_.Note("file removed (an earlier release's, not in this one)", path);
}

void LoggedFileSink::WriteWholeFile(const std::string& path, const std::string& content) {
    files_.WriteWholeFile(path, content);
    log_.FileWritten(path);
}

}  // namespace vx
