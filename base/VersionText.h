#pragma once
// The four numbers of a file version (a.b.c.d, as the fixed version
// information's two words hold them) and their text "%d.%d.%4d.%d", the form
// the registry, the uninstall entry and the logs have always shown.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vx {

struct VersionNumbers {
    std::uint32_t ms = 0;  // a << 16 | b  (dwFileVersionMS)
    std::uint32_t ls = 0;  // c << 16 | d  (dwFileVersionLS)
    friend bool operator==(const VersionNumbers&, const VersionNumbers&) = default;
};

// "%d.%d.%4d.%d" of the file version words: 1.2.1121.0, and 1.2.   5.0 for a
// third number below 1000 (blank padded to four places).
std::string FormatVersionText(std::uint32_t fileVersionMS, std::uint32_t fileVersionLS);
inline std::string FormatVersionText(const VersionNumbers& v) { return FormatVersionText(v.ms, v.ls); }

// "a.b.c.d" without padding (1.2.5.0): how the builder shows a release.
std::string DottedVersionText(const VersionNumbers& v);

// Four decimal numbers of 0 to 65535 joined by "."; blanks in front of a
// number are allowed (the padded third number). None for anything else.
std::optional<VersionNumbers> ParseVersionText(std::string_view text);

// Compares two version texts as their four numbers, first to last: 1.10 is
// newer than 1.2. A text that is no version ("0", the text of a program
// without version information) counts as 0.0.0.0, older than any release.
// Negative, zero or positive like memcmp.
int CompareVersionText(std::string_view a, std::string_view b);

}  // namespace vx
