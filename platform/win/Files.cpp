#include "platform/win/Files.h"

#include <windows.h>

#include <algorithm>

#include "base/AnsiText.h"
#include "platform/TextCp936.h"
#include "platform/win/LongPath.h"

namespace vx::win {

namespace {
DWORD Attributes(const std::string& path) { return GetFileAttributesW(ExtendedPath936(path).c_str()); }

bool IsFolder(const std::wstring& extended) {
    const DWORD attributes = GetFileAttributesW(extended.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Where the folders below the root start: after "\\?\C:\", or after
// "\\?\UNC\server\share\".
std::size_t RootLength(const std::wstring& extended) {
    constexpr std::wstring_view kUnc = L"\\\\?\\UNC\\";
    if (!extended.starts_with(kUnc)) return std::min<std::size_t>(extended.size(), 7);
    std::size_t at = extended.find(L'\\', kUnc.size());
    if (at != std::wstring::npos) at = extended.find(L'\\', at + 1);
    return at == std::wstring::npos ? extended.size() : at + 1;
}
}  // namespace

bool FileExists(const std::string& path) {
    const DWORD attributes = Attributes(path);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool FileExistsWide(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(ExtendedPath(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool DirectoryExists(const std::string& path) {
    const DWORD attributes = Attributes(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool ForceDirectories(const std::string& path) {
    if (path.empty()) return false;
    return ForceDirectoriesWide(Cp936ToWide(path));
}

bool ForceDirectoriesWide(const std::wstring& path) {
    if (path.empty()) return false;
    std::wstring folder = ExtendedPath(path);
    const std::size_t root = RootLength(folder);
    while (folder.size() > root && folder.back() == L'\\') folder.pop_back();
    if (IsFolder(folder)) return true;
    // One level at a time, never one call per level on the stack: find the
    // deepest folder that exists, then create the missing ones below it.
    std::size_t existing = folder.size();
    while (existing > root) {
        const std::size_t cut = folder.rfind(L'\\', existing - 1);
        if (cut == std::wstring::npos || cut < root) {
            existing = root;
            break;
        }
        existing = cut;
        if (IsFolder(folder.substr(0, existing))) break;
    }
    for (std::size_t at = existing; at < folder.size();) {
        std::size_t next = folder.find(L'\\', at + 1);
        if (next == std::wstring::npos) next = folder.size();
        if (next > root) CreateDirectoryW(folder.substr(0, next).c_str(), nullptr);
        at = next;
    }
    return IsFolder(folder);
}

std::string ExtractFilePath(const std::string& path) { return path.substr(0, FileNameStart(path)); }

std::string ExtractFileName(const std::string& path) { return path.substr(FileNameStart(path)); }

std::string ExeName() {
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length < buffer.size()) {
            buffer.resize(length);
            break;
        }
        buffer.resize(buffer.size() * 2);
    }
    // A path outside code page 936 cannot be passed on as text; keep what converts.
    return WideToCp936(buffer).value_or(std::string{});
}

}  // namespace vx::win
