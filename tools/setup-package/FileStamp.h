#pragma once
// File modification times against the manifest's DOS date-time stamps, both
// in local time (the install run sets the installed files' times from them).
#include <cstdint>
#include <filesystem>
#include <optional>

namespace vx::tool {

// None for a time the stamp cannot hold (before 1980, 2044 and later).
std::optional<std::uint32_t> DosStampOf(std::filesystem::file_time_type time);

std::filesystem::file_time_type FileTimeOf(std::uint32_t stamp);

}  // namespace vx::tool
