#pragma once
// Free space on the volume of a folder, for the check before an install.
#include <cstdint>
#include <optional>
#include <string>

namespace vx::win {

struct VolumeSpace {
    std::uint64_t available = 0;  // bytes this user may still write
    std::uint64_t clusterSize = 0;
};

// The volume that holds `folder`, or will once it is created (the nearest
// folder above it that exists); none when the system cannot tell.
std::optional<VolumeSpace> SpaceFor(const std::string& folder);

}  // namespace vx::win
