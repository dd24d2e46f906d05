#pragma once
// File modification times against the manifest's DOS date-time stamps, both
// in local time (the install run sets the installed files' times from them).
#include <cstdint>
#include <filesystem>
#include <optional>

namespace vx::tool {

// None for a time the stamp cannot hold (before 1980, 2044 and later).
std::optional<std::uint32_t> DosStampOf(std::filesystem::file_time_type time);

// True for a time before 1980-01-01 00:00:00 local time, the earliest a stamp
// holds (a reproducible build's SOURCE_DATE_EPOCH=0 gives 1970).
bool IsBeforeEarliestStamp(std::filesystem::file_time_type time);

// 1980-01-01 00:00:00, the earliest time a stamp holds.
std::uint32_t EarliestStamp();

std::filesystem::file_time_type FileTimeOf(std::uint32_t stamp);

}  // namespace vx::tool
