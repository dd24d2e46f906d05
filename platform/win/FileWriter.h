#pragma once
// Writing one extracted file: create or replace, exclusive while open.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/win/Handles.h"

namespace vx::win {

class FileWriteError : public std::runtime_error {
public:
    explicit FileWriteError(const std::string& what, std::string systemText = {})
        : std::runtime_error(what), systemText_(std::move(systemText)) {}
    // The system's text for why (for the install log); may be empty.
    const std::string& SystemText() const { return systemText_; }

private:
    std::string systemText_;
};

class FileWriter {
public:
    // Throws FileWriteError when the file is in use or access is denied.
    explicit FileWriter(const std::string& path);
    void Write(const void* data, std::size_t length);
    // Sets the last-write time from a DOS date-time in local time; a stamp
    // that cannot be converted is ignored.
    void SetLastWriteTime(std::uint32_t dosDateTime);

private:
    std::string path_;
    UniqueHandle file_;
};

// Writes a whole file at once (Install.log); throws FileWriteError.
void WriteWholeFile(const std::string& path, const std::string& content);

}  // namespace vx::win
