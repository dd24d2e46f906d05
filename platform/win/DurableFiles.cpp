#include "platform/win/DurableFiles.h"

#include "base/FileWriteError.h"
#include "platform/win/Handles.h"
#include "platform/win/LinkSafe.h"
#include "platform/win/LongPath.h"
#include "platform/win/SystemError.h"

namespace vx::win {

bool IsReadOnlyFile(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY) &&
           (attributes & FILE_ATTRIBUTE_READONLY);
}

namespace {

// Writes and flushes a new file; 0 or the system's error code.
DWORD WriteFlushed(const std::wstring& top, const std::wstring& path, const void* data, std::size_t size) {
    if (size > MAXDWORD) return ERROR_FILE_TOO_LARGE;
    // One left by a run ended part-way goes first (a link there: the link,
    // not what it points to), so the new one is made, never opened.
    LinkSafeResult made;
    const UniqueHandle file = CreateFileBelow(top, path, made);
    if (!file) return made.error ? made.error : ERROR_ACCESS_DENIED;
    DWORD written = 0;
    if (!WriteFile(file.get(), data, static_cast<DWORD>(size), &written, nullptr)) return GetLastError();
    if (written != size) return ERROR_WRITE_FAULT;
    if (!FlushFileBuffers(file.get())) return GetLastError();
    return 0;
}

}  // namespace

DWORD ReplaceFileDurably(const std::wstring& path, const void* data, std::size_t size, const std::wstring& top) {
    const std::wstring temporary = path + kReplacementSuffix;
    DWORD error = WriteFlushed(top, temporary, data, size);
    // Wine run by root would replace a read-only file: refuse it as Windows does.
    if (!error && IsReadOnlyFile(path)) error = ERROR_ACCESS_DENIED;
    if (!error) {
        const LinkSafeResult moved = MoveBelow(top, temporary, path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
        if (moved.outcome != LinkSafeResult::Done && moved.outcome != LinkSafeResult::LinkRemoved)
            error = moved.error ? moved.error : ERROR_ACCESS_DENIED;
    }
    if (error) RemoveFileBelow(top, temporary);
    return error;
}

void MakeReplaceable(const std::string& target, const std::string& top) {
    const std::wstring wide = ExtendedPath936(target);
    // Every folder from the install folder down is a real one and held while
    // the attribute changes: nothing outside is touched through a link.
    const HeldFolders above(top.empty() ? std::wstring() : ExtendedPath936(top), wide.substr(0, wide.find_last_of(L'\\')));
    if (above.Kind() != PartKind::Folder) return;
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return;
    const auto refuse = [&](DWORD error) {
        throw FileInUseError("Cannot replace file \"" + target + "\"", SystemErrorText(error), target);
    };
    // A file the install owns is replaced even when someone made it
    // read-only, as other setup programs do. A link is left to the move,
    // which refuses it: its target is not the install's to change.
    if ((attributes & FILE_ATTRIBUTE_READONLY) && !(attributes & FILE_ATTRIBUTE_REPARSE_POINT) &&
        !SetFileAttributesW(wide.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY))
        refuse(GetLastError());
    // Replacing takes the name (delete access) and, for a running program's
    // file, is refused as writing it is: a file another program holds open
    // without sharing both is found now, not half-way through the commit.
    // Opening it this way changes nothing in it.
    const UniqueHandle probe(CreateFileW(wide.c_str(), DELETE | FILE_WRITE_DATA,
                                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                         FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (probe) return;
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return;
    refuse(error);
}

}  // namespace vx::win
