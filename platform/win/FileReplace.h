#pragma once
// Putting finished files in place and clearing temporaries, on code page 936
// paths: what an install needs so that no file is ever half old, half new.
#include <string>
#include <vector>

#include "base/FileWriteError.h"

namespace vx::win {

// Renames `file` over `target` (same volume) in one step, written through to
// the disk before it returns. Throws FileWriteError when the target is
// read-only or in use; `file` stays then.
void MoveIntoPlace(const std::string& file, const std::string& target);
// Removes a file, read-only or not; a missing one is fine. Never throws.
void RemoveFile(const std::string& path);
// Removes a folder that is empty; keeps it otherwise. Never throws.
void RemoveEmptyFolder(const std::string& path);
// The files directly in a folder, as full paths (none when it is not there).
std::vector<std::string> FilesIn(const std::string& folder);

}  // namespace vx::win
