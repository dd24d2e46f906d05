#pragma once
// Removing what an install wrote, on wide paths: files, empty folders, and
// what is in use scheduled for the next restart.
#include <windows.h>

#include <string>

namespace vx::win {

enum class FileRemoval { Removed, Missing, AtRestart, Failed };

struct FileRemovalResult {
    FileRemoval outcome = FileRemoval::Failed;
    DWORD error = 0;  // the system's error of the delete that did not succeed
};

// Deletes a file (also a read-only one). One that is in use is scheduled for
// removal at the next restart; a missing one is no failure.
FileRemovalResult RemoveFileOrScheduleIt(const std::wstring& path);

// Removes a folder when it is empty. True when it is gone afterwards.
bool RemoveEmptyFolder(const std::wstring& path);
// Schedules a folder (or file) for removal at the next restart; the system
// removes a folder then only when it is empty.
bool RemoveAtRestart(const std::wstring& path);

// Moves a file away (a running program's own file can be renamed on the same
// volume, though not deleted). True when it moved.
bool MoveFileAway(const std::wstring& from, const std::wstring& to);

// The whole of a small file, empty when it cannot be read; `found` says
// whether it exists.
std::string ReadSmallFile(const std::wstring& path, bool& found);

// The size of a file in bytes; 0 when it does not exist.
unsigned long long FileSizeOf(const std::wstring& path);

// The temporary folder, ending in "\".
std::wstring TemporaryFolder();

}  // namespace vx::win
