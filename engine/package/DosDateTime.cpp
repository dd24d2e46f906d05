#include "engine/package/DosDateTime.h"

namespace vx {

std::optional<std::uint32_t> EncodeDosDateTime(const CivilTime& t) {
    if (t.year < 1980 || t.year > 2043) return std::nullopt;
    const std::uint32_t date = ((t.year - 1980) << 9) | (t.month << 5) | t.day;
    const std::uint32_t time = (t.hour << 11) | (t.minute << 5) | (t.second / 2);
    return (date << 16) | time;
}

CivilTime DecodeDosDateTime(std::uint32_t stamp) {
    const std::uint32_t date = stamp >> 16, time = stamp & 0xFFFF;
    CivilTime t;
    t.year = 1980 + static_cast<int>(date >> 9);
    t.month = static_cast<int>((date >> 5) & 0x0F);
    t.day = static_cast<int>(date & 0x1F);
    t.hour = static_cast<int>(time >> 11);
    t.minute = static_cast<int>((time >> 5) & 0x3F);
    t.second = static_cast<int>((time & 0x1F) * 2);
    return t;
}

}  // namespace vx
