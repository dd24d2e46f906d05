#pragma once
// Writing one extracted file: create or replace, exclusive while open.
#include <cstdint>
#include <string>

#include "base/FileWriteError.h"
#include "platform/win/Handles.h"

namespace vx::win {

using vx::DiskFullError;
using vx::FileWriteError;

class FileWriter {
public:
    // Throws FileWriteError when the file is in use or access is denied;
    // every method throws DiskFullError when the drive is full.
    // A known final size is set at once, so the file system places the file
    // in one piece instead of growing it write by write.
    // Nothing below `top` (the path's own folder when empty) is passed
    // through a link on the way; what stands at the name is replaced, a
    // link as a link, never written through.
    explicit FileWriter(const std::string& path, std::uint64_t finalSize = 0, const std::string& top = {});
    void Write(const void* data, std::size_t length);
    // Sets the last-write time from a DOS date-time in local time; a stamp
    // that cannot be converted is ignored.
    void SetLastWriteTime(std::uint32_t dosDateTime);
    // Makes the bytes written so far durable.
    void Flush();
    // Closes the file; throws FileWriteError when closing fails.
    void Close();

private:
    std::string path_;
    UniqueHandle file_;
};

// Replaces a whole file at once (Install.log, config.ini) durably, as
// ReplaceFileDurably does, never through a link below `top`; throws
// FileWriteError.
void WriteWholeFile(const std::string& path, const std::string& content, const std::string& top = {});

}  // namespace vx::win
