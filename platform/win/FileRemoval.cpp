#include "platform/win/FileRemoval.h"

#include "platform/win/Handles.h"
#include "platform/win/LinkSafe.h"
#include "platform/win/LongPath.h"

namespace vx::win {

namespace {
bool IsInUse(DWORD error) {
    return error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED || error == ERROR_LOCK_VIOLATION ||
           error == ERROR_USER_MAPPED_FILE;
}

FileRemovalResult FromLinkSafe(const LinkSafeResult& result) {
    switch (result.outcome) {
        case LinkSafeResult::Done: return {FileRemoval::Removed, 0, {}};
        case LinkSafeResult::Missing: return {FileRemoval::Missing, 0, {}};
        case LinkSafeResult::LinkRemoved: return {FileRemoval::LinkRemoved, 0, result.link};
        case LinkSafeResult::LinkLeft: return {FileRemoval::LinkLeft, 0, result.link};
        case LinkSafeResult::Failed: break;
    }
    return {FileRemoval::Failed, result.error, {}};
}
}  // namespace

FileRemovalResult RemoveFileOrScheduleIt(const std::wstring& path, const std::wstring& top) {
    FileRemovalResult result = FromLinkSafe(RemoveFileBelow(ExtendedPath(top), ExtendedPath(path)));
    if (result.outcome != FileRemoval::Failed) return result;
    const DWORD attributes = GetFileAttributesW(ExtendedPath(path).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY) && IsInUse(result.error) &&
        RemoveAtRestart(path))
        result.outcome = FileRemoval::AtRestart;
    return result;
}

FileRemovalResult RemoveFolderIfEmpty(const std::wstring& path, const std::wstring& top) {
    return FromLinkSafe(RemoveFolderBelow(ExtendedPath(top), ExtendedPath(path)));
}

bool RemoveEmptyFolder(const std::wstring& path) {
    const FileRemoval outcome = RemoveFolderIfEmpty(path, {}).outcome;
    return outcome == FileRemoval::Removed || outcome == FileRemoval::Missing;
}

bool RemoveAtRestart(const std::wstring& path) {
    return MoveFileExW(path.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT) != 0;
}

bool MoveFileAway(const std::wstring& from, const std::wstring& to, const std::wstring& top) {
    const LinkSafeResult moved = MoveBelow(ExtendedPath(top), ExtendedPath(from), ExtendedPath(to), MOVEFILE_REPLACE_EXISTING);
    return moved.outcome == LinkSafeResult::Done ||
           (moved.outcome == LinkSafeResult::LinkRemoved && moved.link == ExtendedPath(to));
}

std::string ReadSmallFile(const std::wstring& path, bool& found) {
    found = false;
    const UniqueHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return {};
    found = true;
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.get(), &size) || size.QuadPart > 64 * 1024 * 1024) return {};
    std::string bytes(static_cast<std::size_t>(size.QuadPart), '\0');
    DWORD read = 0;
    if (!bytes.empty() && !ReadFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr))
        return {};
    bytes.resize(read);
    return bytes;
}

unsigned long long FileSizeOf(const std::wstring& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return 0;
    return (static_cast<unsigned long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

std::wstring TemporaryFolder() {
    wchar_t buffer[MAX_PATH + 2] = {};
    const DWORD length = GetTempPathW(MAX_PATH + 1, buffer);
    std::wstring folder(buffer, length);
    if (!folder.empty() && folder.back() != L'\\') folder += L'\\';
    return folder;
}

}  // namespace vx::win
