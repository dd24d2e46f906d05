#pragma once
// Folders of the system on wide paths: a user's folders and an install
// folder can hold any character Windows allows.
#include <string>

namespace vx::win {

bool DirectoryExistsWide(const std::wstring& path);

// Creates the folder and every missing parent. When that fails part way the
// folders it made are removed again (innermost first), so a refused folder
// leaves nothing behind. True when the folder exists afterwards.
bool CreateFolderTree(const std::wstring& path);

}  // namespace vx::win
