#include "engine/SpaceNeeded.h"

namespace vx {

namespace {
constexpr std::uint64_t kMargin = 1ull << 20;  // folders, Install.log, file records
}

std::uint64_t SpaceNeeded(const std::vector<ManifestEntry>& entries, std::uint64_t clusterSize) {
    if (clusterSize == 0) clusterSize = 1;
    std::uint64_t needed = kMargin;
    for (const ManifestEntry& entry : entries)
        needed += (static_cast<std::uint64_t>(entry.size) + clusterSize - 1) / clusterSize * clusterSize;
    return needed;
}

}  // namespace vx
