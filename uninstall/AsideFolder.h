#pragma once
// The uninstaller runs from a file it must remove, and a running program's
// file cannot be deleted, only renamed within its drive. Before the run it
// makes a fresh folder of its own on the install folder's drive for that
// file to move into: in the temporary folder when that lies on the same
// drive, else at the drive's root. Only administrators may write in it. A
// small job removes it once this process has ended, however it ends.
#include <functional>
#include <string>

namespace vx {

// Makes the folder, holds it for this process's lifetime and leaves the job.
// The folder with a trailing "\", or empty when none could be made (the
// uninstaller's file is then left for the next restart). Says what it did.
std::wstring MakeAsideFolder(const std::wstring& installFolder,
                             const std::function<void(const std::string&, const std::string&)>& note);

}  // namespace vx
