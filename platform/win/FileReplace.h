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
// Renames a finished folder to `target`, which must not exist (same volume),
// in one step. False when it cannot (the target appeared, or the system
// refuses): then nothing moved.
bool MoveFolderIntoPlace(const std::string& folder, const std::string& target);
// Removes a file, read-only or not; a missing one is fine. Never throws.
void RemoveFile(const std::string& path);
// The files and folders below a folder, as full paths; every folder comes
// after the folders inside it. Links to folders elsewhere are not followed.
struct FolderListing {
    std::vector<std::string> files, folders;
};
FolderListing TreeBelow(const std::string& folder);

}  // namespace vx::win
