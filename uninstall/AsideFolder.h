#pragma once
// The uninstaller runs from a file it must remove, and a running program's
// file cannot be deleted, only renamed within its drive. When its turn comes,
// that file moves into a fresh folder of this process's own on the install
// folder's drive: in the temporary folder when that lies on the same drive,
// else at the drive's root. Only administrators may write in it. A small job
// removes it once this process has ended, however it ends.
#include <functional>
#include <string>

namespace vx {

using AsideNote = std::function<void(const std::string& what, const std::string& detail)>;

// Makes the folder, holds it for this process's lifetime and leaves the job
// that removes it. The folder with a trailing "\", or empty when none could
// be made (the uninstaller's file is then left for the next restart).
std::wstring MakeAsideFolder(const std::wstring& installFolder, const AsideNote& note);

// Leaves the job once more, for a process that stays long after the folder
// was made (a done page left open): the first job gives up after two minutes.
void LeaveAsideFolderRemoval(const std::wstring& folder, const AsideNote& note);

}  // namespace vx
