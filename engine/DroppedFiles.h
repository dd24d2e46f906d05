#pragma once
// An update over an earlier copy: the files the earlier Install.log listed
// that this package no longer has were the product's, so the update removes
// them (and their folders once empty). The new Install.log then lists
// exactly what is installed, and an uninstall after any chain of updates
// removes every file of the product and nothing else.
#include <string>
#include <vector>

#include "engine/FileSink.h"
#include "engine/package/Manifest.h"

namespace vx {

// The names of `earlierLog` (the text of the Install.log found in the
// folder) that are not among `entries`, in the log's order. Left out: the
// settings files (the player's), names that could reach outside the folder
// or that Windows rewrites, and 8.3 short names ("~"), which may be another
// name of a file this package has.
std::vector<std::string> DroppedFiles(std::string_view earlierLog, const std::vector<ManifestEntry>& entries);

// Removes each dropped file below `folder`, then each folder above them once
// empty, deepest first.
void RemoveDroppedFiles(FileSink& files, const std::string& folder, const std::vector<std::string>& dropped);

}  // namespace vx
