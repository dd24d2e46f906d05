#pragma once
// Collects the files under a folder as package entries.
//
// Every regular file below the folder (sub-folders included, hidden files
// too) becomes one entry named by its path relative to the folder,
// components joined by "\" and converted to code page 936. Entries are sorted
// by these name bytes (unsigned byte order), which gives the same order on
// every system. The dir field is the neutral "." (the readers ignore it; the
// build machine's folder never enters the package); the stamp is the file's
// modification time in local time, times before 1980 clamped to 1980-01-01.
//
// Symbolic links are skipped, never followed (a link can lead out of the tree
// or round in a loop); the files in `skip` (the build's own output and its
// temporary files) and names matching an --exclude pattern are left out.
// Everything the package cannot carry is collected first and refused at once.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/package/PackageWriter.h"
#include "tools/setup-package/HostText.h"

namespace vx::tool {

inline constexpr char kNeutralFolderField[] = ".";

struct ScanOptions {
    // Glob patterns ("*", "?"): without "/" matched against each name, with
    // "/" against the path relative to the folder ("/" between folders).
    std::vector<HostString> excludes;
    // The output file; it and "<output>.partial-*" next to it are never packed.
    std::filesystem::path output;
};

struct ScanResult {
    std::vector<PackageInput> files;
    std::vector<std::string> warnings;  // UTF-8, ready for the console
};

// Throws CommandFailed listing every refused file with its reason.
ScanResult ScanFolder(const std::filesystem::path& folder, const ScanOptions& options = {});

// True when `text` matches the glob `pattern` ("*" any run, "?" one character).
bool GlobMatches(const HostString& pattern, const HostString& text);

}  // namespace vx::tool
