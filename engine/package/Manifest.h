#pragma once
// The manifest: one line per file, fields name|dir|size|stamp, in payload order.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vx {

struct ManifestEntry {
    std::string name;                    // relative path, "\" separated, code page 936
    std::uint32_t size = 0;              // bytes of content
    std::uint64_t offset = 0;            // start of the content in the payload
    std::optional<std::uint32_t> stamp;  // DOS date-time, local time; absent when the line lacks it
};

// Splits the manifest text at CR LF, a lone CR or a lone LF; a zero byte ends
// the text. A final line break does not add an empty line.
std::vector<std::string> SplitManifestLines(std::string_view text);

// Parses every line into an entry and checks the manifest against the payload
// size before anything is written: every line has a name and a numeric size,
// every name stays inside the target folder and is one Windows can hold (see
// WindowsNames.h), no two names are one file on Windows, and the sizes add up
// to exactly `payloadSize`. Throws PackageError otherwise.
std::vector<ManifestEntry> ParseManifest(std::string_view text, std::uint32_t payloadSize);

// True when a name can only write below the target folder: relative, no drive,
// no ":" (alternate data streams), no "." or ".." component, no empty name,
// no lead byte without its trail byte.
bool IsSafeEntryName(std::string_view name);

}  // namespace vx
