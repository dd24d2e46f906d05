#pragma once
// Whether an installed copy is whole: every file of the package there with
// the size and the time stamp the install gave it. Cheap enough for every
// start of a setup over a copy of its own release (no file is read).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/package/Manifest.h"

namespace vx {

// An installed file as the disk has it.
struct InstalledFile {
    std::uint64_t size = 0;
    std::uint32_t stamp = 0;  // its last-write time as a local DOS date-time
};

// A file of the package that is not as the install left it, and why.
struct FileNotAsInstalled {
    std::string name;
    std::string why;  // "missing", "12 bytes, installed with 40", ...
};

// `lookup` gives the installed file of an entry name, none when it is not
// there. The settings files (config.ini, login.ini) are the player's and not
// checked. A time one hour off counts as the same: a switch of daylight-
// saving time since the install moves every local time by an hour.
std::vector<FileNotAsInstalled> FilesNotAsInstalled(
    const std::vector<ManifestEntry>& entries,
    const std::function<std::optional<InstalledFile>(const std::string& name)>& lookup);

}  // namespace vx
