#pragma once
// Collects the files under a folder as package entries.
//
// Every regular file below the folder (sub-folders included, hidden files
// too; empty folders carry nothing) becomes one entry named by its path
// relative to the folder, components joined by "\" and converted to code page
// 936. Entries are sorted by these name bytes (unsigned byte order), which
// gives the same order on every system. The dir field is the folder's
// absolute path; the stamp is the file's modification time in local time.
#include <filesystem>
#include <vector>

#include "engine/package/PackageWriter.h"

namespace vx::tool {

// Throws CommandFailed naming the culprit for anything a package cannot
// carry or an installer could not create on Windows.
std::vector<PackageInput> ScanFolder(const std::filesystem::path& folder);

}  // namespace vx::tool
