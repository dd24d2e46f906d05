#pragma once
#include <stdexcept>
#include <string>
#include <utility>

namespace vx {

// A file or folder that cannot be written; an install reports it per entry.
class FileWriteError : public std::runtime_error {
public:
    explicit FileWriteError(const std::string& what, std::string systemText = {})
        : std::runtime_error(what), systemText_(std::move(systemText)) {}
    // The system's own text for why, for the install log; may be empty.
    const std::string& SystemText() const { return systemText_; }

private:
    std::string systemText_;
};

}  // namespace vx

namespace vx {

// The drive ran full: the whole run stops, not just the entry.
class DiskFullError : public FileWriteError {
public:
    using FileWriteError::FileWriteError;
};

}  // namespace vx

namespace vx {

// A file of the install that cannot be replaced (another program holds it
// open, or it cannot be made writable), found before anything was replaced:
// the run stops with nothing replaced.
class FileInUseError : public FileWriteError {
public:
    FileInUseError(const std::string& what, std::string systemText, std::string path)
        : FileWriteError(what, std::move(systemText)), path_(std::move(path)) {}
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

}  // namespace vx
