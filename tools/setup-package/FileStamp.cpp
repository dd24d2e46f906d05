#include "tools/setup-package/FileStamp.h"

#include <chrono>
#include <ctime>

#include "engine/package/DosDateTime.h"

namespace vx::tool {

namespace {

bool ToLocal(std::time_t time, std::tm& local) {
#ifdef _WIN32
    return localtime_s(&local, &time) == 0;
#else
    return localtime_r(&time, &local) != nullptr;
#endif
}

}  // namespace

std::optional<std::uint32_t> DosStampOf(std::filesystem::file_time_type time) {
    using namespace std::chrono;
    const auto seconds = floor<std::chrono::seconds>(file_clock::to_sys(time));
    std::tm local{};
    if (!ToLocal(system_clock::to_time_t(seconds), local)) return std::nullopt;
    return EncodeDosDateTime({local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                              local.tm_min, local.tm_sec});
}

bool IsBeforeEarliestStamp(std::filesystem::file_time_type time) {
    using namespace std::chrono;
    const auto seconds = floor<std::chrono::seconds>(file_clock::to_sys(time));
    std::tm local{};
    if (!ToLocal(system_clock::to_time_t(seconds), local)) return seconds < sys_seconds{};
    return local.tm_year + 1900 < 1980;
}

std::uint32_t EarliestStamp() { return *EncodeDosDateTime({1980, 1, 1, 0, 0, 0}); }

std::filesystem::file_time_type FileTimeOf(std::uint32_t stamp) {
    using namespace std::chrono;
    const CivilTime t = DecodeDosDateTime(stamp);
    std::tm local{};
    local.tm_year = t.year - 1900;
    local.tm_mon = t.month - 1;
    local.tm_mday = t.day;
    local.tm_hour = t.hour;
    local.tm_min = t.minute;
    local.tm_sec = t.second;
    local.tm_isdst = -1;  // let the C library decide, as for any local time
    const std::time_t time = std::mktime(&local);
    return file_clock::from_sys(system_clock::from_time_t(time));
}

}  // namespace vx::tool
