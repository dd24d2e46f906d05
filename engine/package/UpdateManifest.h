#pragma once
// The manifest of an update setup (tools/setup-package/README.md, "Update
// setups"): a first line that names the format and the two releases, then
// one line per file of either release:
//
//   #update|1|FROM|TO
//   name|kind|size|stamp|newSize|newHash|baseHash
//
// kind: whole (the new file is in the payload), delta (its delta against the
// base's file is), keep (unchanged: nothing carried), remove (a file of the
// base the new release no longer has). size counts the entry's payload bytes;
// hashes are SHA-256 in hex, "-" where there is none. The first line's third
// field is no number, so a reader of full setups refuses an update as a
// damaged package instead of installing something wrong.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Sha256.h"

namespace vx {

inline constexpr char kUpdateMark[] = "#update";
inline constexpr int kUpdateFormat = 1;

enum class UpdateKind { Whole, Delta, Keep, Remove };

struct UpdateEntry {
    std::string name;                        // relative path, "\" separated, code page 936
    UpdateKind kind = UpdateKind::Whole;
    std::uint32_t size = 0;                  // bytes in the payload
    std::uint64_t offset = 0;                // where they start in the payload
    std::uint32_t stamp = 0;                 // the new file's DOS date-time
    std::uint32_t newSize = 0;
    Sha256Digest newHash{};
    std::optional<Sha256Digest> baseHash;    // the file the update starts from, when it must be there
};

struct UpdateManifest {
    std::string fromRelease, toRelease;
    std::vector<UpdateEntry> entries;
};

// True when the manifest text is an update's.
bool IsUpdateManifest(std::string_view text);

std::string UpdateManifestText(const UpdateManifest& manifest);

// Parses and checks an update's manifest against its payload size: names as
// a full setup's (inside the folder, ones Windows can hold, no two alike),
// kinds and sizes that fit together, sizes adding up to `payloadSize`.
// Throws PackageError; a newer format says that it needs a newer setup
// program.
UpdateManifest ParseUpdateManifest(std::string_view text, std::uint32_t payloadSize);

}  // namespace vx
