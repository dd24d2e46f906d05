#pragma once
// Where extracted files go: the file system of the install, or a fake one in
// tests. Paths are code page 936 texts as the install forms them.
#include <cstdint>
#include <memory>
#include <string>

#include "base/FileWriteError.h"

namespace vx {

// One file being written: exclusive while open.
class OutputFile {
public:
    virtual ~OutputFile() = default;
    virtual void Write(const void* data, std::size_t length) = 0;  // throws FileWriteError
    // Sets the last-write time (a DOS date-time in local time; one that cannot
    // be converted is ignored) and closes the file. Throws FileWriteError.
    virtual void Close(std::uint32_t dosDateTime) = 0;
};

class FileSink {
public:
    virtual ~FileSink() = default;
    // True for an existing file; a folder of that name does not count.
    virtual bool FileExists(const std::string& path) = 0;
    // Creates the folder and its missing parents; an existing one is fine.
    // Throws for an empty name.
    virtual void MakeFolder(const std::string& path) = 0;
    // Creates or replaces the file, `size` bytes long once written. Throws
    // FileWriteError when it is in use or access is denied.
    virtual std::unique_ptr<OutputFile> Create(const std::string& path, std::uint64_t size) = 0;
    // Writes a whole file at once (Install.log). Throws.
    virtual void WriteWholeFile(const std::string& path, const std::string& content) = 0;
};

}  // namespace vx
