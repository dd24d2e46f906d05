#pragma once
// What an update setup carries: for each file of the new release, nothing
// (unchanged), its delta against the base setup's file or the whole file
// (changed: whichever is smaller), or the whole file (new); for each file of
// the base that the new release no longer has, its removal (settings files
// excepted). The base setup is read once, front to back.
#include <filesystem>
#include <string>
#include <vector>

#include "base/VersionText.h"
#include "engine/package/PackageWriter.h"
#include "engine/package/UpdateManifest.h"

namespace vx::tool {

struct UpdatePlan {
    UpdateManifest manifest;
    std::vector<PackageInput> pieces;  // the payload, in manifest order
    std::size_t kept = 0, deltas = 0, whole = 0, removed = 0;
};

// `files` are the new release's files as the folder scan gives them; `level`
// is the payload's zlib level, against which a delta must be smaller.
// Throws CommandFailed when the base is no full setup or cannot be read.
UpdatePlan PlanUpdate(const std::filesystem::path& baseSetup, const std::vector<PackageInput>& files, int level,
                      const VersionNumbers& release);

}  // namespace vx::tool
