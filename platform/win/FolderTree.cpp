#include "platform/win/FolderTree.h"

#include <windows.h>

#include <vector>

namespace vx::win {

namespace {

// The parent of a folder; empty at a drive's root ("C:") or a share's.
std::wstring ParentOf(const std::wstring& path) {
    const std::size_t slash = path.find_last_of(L'\\');
    if (slash == std::wstring::npos || slash < 3) return {};
    const std::wstring parent = path.substr(0, slash);
    if (parent.size() >= 2 && parent[0] == L'\\' && parent[1] == L'\\' &&
        parent.find(L'\\', parent.find(L'\\', 2) + 1) == std::wstring::npos)
        return {};  // "\\server\share" is where a network path starts
    return parent;
}

}  // namespace

bool DirectoryExistsWide(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool CreateFolderTree(const std::wstring& path) {
    std::wstring folder = path;
    while (folder.size() > 3 && folder.back() == L'\\') folder.pop_back();
    if (folder.empty()) return false;
    std::vector<std::wstring> missing;
    for (std::wstring at = folder; !at.empty() && !DirectoryExistsWide(at); at = ParentOf(at)) missing.push_back(at);
    std::vector<std::wstring> made;
    bool failed = false;
    for (auto it = missing.rbegin(); it != missing.rend() && !failed; ++it) {
        if (CreateDirectoryW(it->c_str(), nullptr)) made.push_back(*it);
        else failed = GetLastError() != ERROR_ALREADY_EXISTS;
    }
    if (!failed && DirectoryExistsWide(folder)) return true;
    for (auto it = made.rbegin(); it != made.rend(); ++it) RemoveDirectoryW(it->c_str());
    return false;
}

}  // namespace vx::win
