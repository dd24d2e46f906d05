#include "platform/win/FileReplace.h"

#include <windows.h>

#include "platform/TextCp936.h"
#include "platform/win/Handles.h"
#include "platform/win/SystemError.h"

namespace vx::win {

void MoveIntoPlace(const std::string& file, const std::string& target) {
    const std::wstring wideTarget = Cp936ToWide(target);
    // Windows refuses to replace a read-only file; Wine run by root would
    // replace it: refuse it here so that it never is.
    const DWORD attributes = GetFileAttributesW(wideTarget.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
        throw FileWriteError("Cannot replace file \"" + target + "\"", SystemErrorText(ERROR_ACCESS_DENIED));
    if (MoveFileExW(Cp936ToWide(file).c_str(), wideTarget.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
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

void RemoveFile(const std::string& path) {
    const std::wstring wide = Cp936ToWide(path);
    if (DeleteFileW(wide.c_str()) || GetLastError() != ERROR_ACCESS_DENIED) return;
    SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileW(wide.c_str());
}

void RemoveEmptyFolder(const std::string& path) { RemoveDirectoryW(Cp936ToWide(path).c_str()); }

std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> files;
    WIN32_FIND_DATAW found{};
    const UniqueFindHandle search(FindFirstFileW(Cp936ToWide(folder + "\\*").c_str(), &found));
    if (!search) return files;
    do {
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        // Temporaries carry names this program gave them: always convertible.
        if (const auto name = WideToCp936(found.cFileName)) files.push_back(folder + "\\" + *name);
    } while (FindNextFileW(search.get(), &found));
    return files;
}

}  // namespace vx::win
