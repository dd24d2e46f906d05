#pragma once
// 32-bit DOS date-time stamps of the manifest: date in the high word (year
// since 1980, month, day), time in the low word (hour, minute, seconds / 2).
#include <cstdint>
#include <optional>

namespace vx {

struct CivilTime {
    int year = 1980, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

// None for a time that the format cannot hold (before 1980, 2044 and later,
// where the stamp no longer fits a signed 32-bit number).
std::optional<std::uint32_t> EncodeDosDateTime(const CivilTime& time);
CivilTime DecodeDosDateTime(std::uint32_t stamp);

}  // namespace vx
