#pragma once
// Files of the install that a power cut leaves whole: a file is replaced by
// writing its new bytes under another name beside it, flushing them to the
// disk, and only then renaming it over the old one, the rename written
// through. And the check that readies a file of the install for its
// replacement before anything is replaced.
#include <windows.h>

#include <cstddef>
#include <string>

namespace vx::win {

// A file (not a folder) with the read-only attribute.
bool IsReadOnlyFile(const std::wstring& path);

// What a replacement is called until it takes the file's name.
inline constexpr wchar_t kReplacementSuffix[] = L".vx-new";

// Replaces the file at `path` (a wide path of any form) with `size` bytes as
// above. 0, or the system's error code, with the old file untouched and no
// temporary left. A read-only file is refused (ERROR_ACCESS_DENIED), as
// Windows refuses it.
// Nothing passes through a link below `top` (the temporary is made and
// renamed as LinkSafe.h makes and renames; a link at `path` is replaced as a
// link).
DWORD ReplaceFileDurably(const std::wstring& path, const void* data, std::size_t size, const std::wstring& top = {});

// Readies an existing file of the install for its replacement: a read-only
// one is made writable. Throws FileInUseError when it still cannot be
// replaced: another program holds it open (a running program's file
// included), or it cannot be made writable. A file that is not there is
// fine. `target` in code page 936. Nothing is changed through a link below
// `top`: a target whose folders are not all real folders is left to the
// move, which refuses it.
void MakeReplaceable(const std::string& target, const std::string& top = {});

}  // namespace vx::win
