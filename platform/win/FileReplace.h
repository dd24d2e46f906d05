#pragma once
// Putting finished files in place and clearing temporaries, on code page 936
// paths: what an install needs so that no file is ever half old, half new.
// Every call works below `top` (the install folder) without passing through
// a link (see LinkSafe.h); each tells the link it met.
#include <string>
#include <vector>

#include "base/FileWriteError.h"
#include "platform/win/LinkSafe.h"

namespace vx::win {

// Renames `file` over `target` (same volume) in one step, written through to
// the disk before it returns; a link at `target` is replaced as a link, and
// named in `replacedLink`. Throws FileWriteError when the target is
// read-only or in use, or a link stands in the way; `file` stays then.
void MoveIntoPlace(const std::string& top, const std::string& file, const std::string& target,
                   std::wstring& replacedLink);
// Renames a finished folder to `target`, which must not exist (same volume),
// in one step. False when it cannot (the target appeared, the system
// refuses, a link stands in the way): then nothing moved.
bool MoveFolderIntoPlace(const std::string& top, const std::string& folder, const std::string& target);
// Removes a file, read-only or not; a missing one is fine. Never throws.
LinkSafeResult RemoveFile(const std::string& top, const std::string& path);
// Removes a folder that is empty; keeps it otherwise. Never throws.
LinkSafeResult RemoveEmptyFolder(const std::string& top, const std::string& path);
// Makes a folder and the missing ones above it.
LinkSafeResult MakeFolder(const std::string& top, const std::string& path);
// The files and folders below a folder, as full paths; every folder comes
// after the folders inside it. Links are listed with the files, never
// followed.
struct FolderListing {
    std::vector<std::string> files, folders;
};
FolderListing TreeBelow(const std::string& top, const std::string& folder);

}  // namespace vx::win
