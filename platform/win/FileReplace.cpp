#include "platform/win/FileReplace.h"

#include <windows.h>

#include "platform/TextCp936.h"
#include "platform/win/LongPath.h"
#include "platform/win/Handles.h"
#include "platform/win/SystemError.h"

namespace vx::win {

void MoveIntoPlace(const std::string& file, const std::string& target) {
    const std::wstring wideTarget = ExtendedPath936(target);
    // Windows refuses to replace a read-only file; Wine run by root would
    // replace it: refuse it here so that it never is.
    const DWORD attributes = GetFileAttributesW(wideTarget.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
        throw FileWriteError("Cannot replace file \"" + target + "\"", SystemErrorText(ERROR_ACCESS_DENIED));
    if (MoveFileExW(ExtendedPath936(file).c_str(), wideTarget.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return;
    DWORD error = GetLastError();
    // A target another program holds open is refused as "access denied";
    // the log should say it is in use (a sharing violation) when it is.
    if (error == ERROR_ACCESS_DENIED) {
        const UniqueHandle probe(CreateFileW(wideTarget.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                             nullptr, OPEN_EXISTING, 0, nullptr));
        if (!probe && GetLastError() == ERROR_SHARING_VIOLATION) error = ERROR_SHARING_VIOLATION;
    }
    throw FileWriteError("Cannot replace file \"" + target + "\"", SystemErrorText(error));
}

bool MoveFolderIntoPlace(const std::string& folder, const std::string& target) {
    return MoveFileExW(ExtendedPath936(folder).c_str(), ExtendedPath936(target).c_str(), MOVEFILE_WRITE_THROUGH);
}

void RemoveFile(const std::string& path) {
    const std::wstring wide = ExtendedPath936(path);
    if (DeleteFileW(wide.c_str()) || GetLastError() != ERROR_ACCESS_DENIED) return;
    SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileW(wide.c_str());
}

FolderListing TreeBelow(const std::string& folder) {
    FolderListing tree;
    // Breadth first through a list, never the stack: a tree of any depth;
    // reversed at the end, every folder comes after those inside it.
    std::vector<std::string> found{folder};
    for (std::size_t next = 0; next < found.size(); ++next) {
        const std::string current = found[next];
        WIN32_FIND_DATAW entry{};
        const UniqueFindHandle search(FindFirstFileW(ExtendedPath936(current + "\\*").c_str(), &entry));
        if (!search) continue;
        do {
            const std::wstring_view name = entry.cFileName;
            if (name == L"." || name == L"..") continue;
            const auto narrow = WideToCp936(entry.cFileName);
            if (!narrow) continue;  // not a name this program wrote
            if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                tree.files.push_back(current + "\\" + *narrow);
            else if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
                found.push_back(current + "\\" + *narrow);
        } while (FindNextFileW(search.get(), &entry));
    }
    tree.folders.assign(found.rbegin(), found.rend() - 1);  // without `folder` itself
    return tree;
}

}  // namespace vx::win
