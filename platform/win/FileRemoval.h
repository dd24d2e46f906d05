#pragma once
// Removing what an install wrote, on wide paths: files, empty folders, and
// what is in use scheduled for the next restart.
#include <windows.h>

#include <string>

namespace vx::win {

// LinkRemoved, LinkLeft: a link stood at the path or a folder above it,
// below `top` (see LinkSafe.h): nothing passed through it.
enum class FileRemoval { Removed, Missing, AtRestart, Failed, LinkRemoved, LinkLeft };

struct FileRemovalResult {
    FileRemoval outcome = FileRemoval::Failed;
    DWORD error = 0;  // the system's error of the delete that did not succeed
    std::wstring link;
};

// Deletes a file (also a read-only one), never through a link below `top`
// (the path's own folder when empty). One that is in use is scheduled for
// removal at the next restart; a missing one is no failure.
FileRemovalResult RemoveFileOrScheduleIt(const std::wstring& path, const std::wstring& top = {});

// Removes a folder when it is empty, in the same way.
FileRemovalResult RemoveFolderIfEmpty(const std::wstring& path, const std::wstring& top);
// True when the folder is gone afterwards (a link at its name stays).
bool RemoveEmptyFolder(const std::wstring& path);
// Schedules a folder (or file) for removal at the next restart; the system
// removes a folder then only when it is empty.
bool RemoveAtRestart(const std::wstring& path);

// Moves a file away (a running program's own file can be renamed on the same
// volume, though not deleted), never through a link below `top`. True when
// it moved.
bool MoveFileAway(const std::wstring& from, const std::wstring& to, const std::wstring& top = {});

// The whole of a small file, empty when it cannot be read; `found` says
// whether it exists.
std::string ReadSmallFile(const std::wstring& path, bool& found);

// The size of a file in bytes; 0 when it does not exist.
unsigned long long FileSizeOf(const std::wstring& path);

// The temporary folder, ending in "\".
std::wstring TemporaryFolder();

}  // namespace vx::win
