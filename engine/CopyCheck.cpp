#include "engine/CopyCheck.h"

#include "base/DecimalText.h"
#include "engine/Extraction.h"
#include "engine/package/DosDateTime.h"

namespace vx {

namespace {

// Seconds since 1980 of a DOS date-time, for differences only.
long long Seconds(std::uint32_t stamp) {
    const CivilTime t = DecodeDosDateTime(stamp);
    // Days from civil (proleptic Gregorian), as H. Hinnant gives it.
    const int y = t.year - (t.month <= 2);
    const int era = y / 400;
    const int yoe = y - era * 400;
    const int doy = (153 * (t.month + (t.month > 2 ? -3 : 9)) + 2) / 5 + t.day - 1;
    const long long days = era * 146097LL + yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return days * 86400 + t.hour * 3600 + t.minute * 60 + t.second;
}

std::string TimeText(std::uint32_t stamp) {
    const CivilTime t = DecodeDosDateTime(stamp);
    // Not snprintf: that would link the C library's whole formatter, floating
    // point included, into the setup program.
    return PaddedDecimal(t.year, 4) + "-" + PaddedDecimal(t.month, 2) + "-" + PaddedDecimal(t.day, 2) + " " +
           PaddedDecimal(t.hour, 2) + ":" + PaddedDecimal(t.minute, 2) + ":" + PaddedDecimal(t.second, 2);
}

}  // namespace

std::vector<FileNotAsInstalled> FilesNotAsInstalled(
    const std::vector<ManifestEntry>& entries,
    const std::function<std::optional<InstalledFile>(const std::string& name)>& lookup) {
    std::vector<FileNotAsInstalled> found;
    for (const ManifestEntry& entry : entries) {
        if (IsKeptSettingsFile(entry.name) || !entry.stamp) continue;
        const std::optional<InstalledFile> file = lookup(entry.name);
        if (!file) {
            found.push_back({entry.name, "missing"});
        } else if (file->size != entry.size) {
            found.push_back({entry.name, std::to_string(file->size) + " bytes, installed with " + std::to_string(entry.size)});
        } else if (const long long apart = Seconds(file->stamp) - Seconds(*entry.stamp);
                   apart != 0 && apart != 3600 && apart != -3600) {
            found.push_back({entry.name, "changed " + TimeText(file->stamp) + ", installed with " + TimeText(*entry.stamp)});
        }
    }
    return found;
}

}  // namespace vx
