#pragma once
// What a setup's package leaves installed, whether it carries the whole
// product or an update: read from the manifest alone.
#include <optional>
#include <vector>

#include "base/ByteSource.h"
#include "engine/package/Manifest.h"
#include "engine/package/PackageLayout.h"
#include "engine/package/UpdateManifest.h"

namespace vx {

struct PackageFiles {
    PackageLocation location;
    std::optional<UpdateManifest> update;  // an update setup's manifest
    // Every file the install leaves, with the size and time stamp it will
    // have, in manifest order (an update's removals left out).
    std::vector<ManifestEntry> installed;
    // The files the run writes at most: a full setup's every file, an
    // update's changed and new ones.
    std::vector<ManifestEntry> written;
};

// Locates the package and reads and checks its manifest, of either kind.
// Throws PackageError.
PackageFiles ReadPackageFiles(ByteSource& source);

// True when the setup file carries an update. Throws PackageError when the
// package cannot be located.
bool CarriesUpdate(ByteSource& source);

// An update's file as it will be installed (name, new size, stamp).
ManifestEntry InstalledEntry(const UpdateEntry& entry);

}  // namespace vx
