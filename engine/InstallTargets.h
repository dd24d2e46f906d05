#pragma once
// What an install run writes inside its folder: every entry, the folders
// the entries need, and Install.log. Used to keep other files of the run
// (the /LOG= file) out of its way.
#include <string_view>
#include <vector>

#include "engine/package/Manifest.h"

namespace vx {

// True when the run would write the file `relative` (a code page 936 path
// below the install folder, "\" separated), or needs it as a folder, or
// needs one of its folders as a file: names compared as Windows compares them.
bool InstallWrites(const std::vector<ManifestEntry>& entries, std::string_view relative);

}  // namespace vx
