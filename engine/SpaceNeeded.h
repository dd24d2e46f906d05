#pragma once
// The disk space an install run needs on the install folder's volume.
#include <cstdint>
#include <vector>

#include "engine/package/Manifest.h"

namespace vx {

// Every entry is written beside the file it replaces before the old one
// goes, so the run adds the whole package: each entry rounded up to whole
// clusters, plus a margin for folders, Install.log and the pending mark.
std::uint64_t SpaceNeeded(const std::vector<ManifestEntry>& entries, std::uint64_t clusterSize);

}  // namespace vx
