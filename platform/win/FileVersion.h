#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace vx::win {

struct FileVersion {
    std::uint32_t ms = 0;  // dwFileVersionMS
    std::uint32_t ls = 0;  // dwFileVersionLS
};

// The file version from a file's fixed version information; none when the
// file has none. The version functions are loaded from the system folder
// only, never from beside the setup program.
std::optional<FileVersion> ReadFileVersion(const std::string& path);
std::optional<FileVersion> ReadFileVersion(const std::wstring& path);

}  // namespace vx::win
