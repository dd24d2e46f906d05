#include "platform/win/FileReplace.h"

#include <windows.h>

#include "platform/TextCp936.h"
#include "platform/win/Handles.h"
#include "platform/win/LongPath.h"
#include "platform/win/SystemError.h"

namespace vx::win {

namespace {
std::wstring Top(const std::string& top) { return top.empty() ? std::wstring() : ExtendedPath936(top); }
}  // namespace

void MoveIntoPlace(const std::string& top, const std::string& file, const std::string& target,
                   std::wstring& replacedLink) {
    const std::wstring wideTarget = ExtendedPath936(target);
    // Windows refuses to replace a read-only file; Wine run by root would
    // replace it: refuse it here so that it never is.
    const DWORD attributes = GetFileAttributesW(wideTarget.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) &&
        !(attributes & FILE_ATTRIBUTE_REPARSE_POINT))
        throw FileWriteError("Cannot replace file \"" + target + "\"", SystemErrorText(ERROR_ACCESS_DENIED));
    const LinkSafeResult moved =
        MoveBelow(Top(top), ExtendedPath936(file), wideTarget, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    if (moved.outcome == LinkSafeResult::LinkRemoved && moved.link == wideTarget) replacedLink = moved.link;
    if (moved.outcome == LinkSafeResult::Done || !replacedLink.empty()) return;
    if (moved.FoundLink())
        throw FileWriteError("Cannot replace file \"" + target + "\"",
                             "a link stands in its path at \"" + ShownPath936(moved.link) + "\" (left alone)");
    DWORD error = moved.error;
    // A target another program holds open is refused as "access denied";
    // the log should say it is in use (a sharing violation) when it is.
    if (error == ERROR_ACCESS_DENIED) {
        const UniqueHandle probe(CreateFileW(wideTarget.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                             nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
        if (!probe && GetLastError() == ERROR_SHARING_VIOLATION) error = ERROR_SHARING_VIOLATION;
    }
    throw FileWriteError("Cannot replace file \"" + target + "\"", SystemErrorText(error));
}

bool MoveFolderIntoPlace(const std::string& top, const std::string& folder, const std::string& target) {
    return MoveBelow(Top(top), ExtendedPath936(folder), ExtendedPath936(target), MOVEFILE_WRITE_THROUGH).outcome ==
           LinkSafeResult::Done;
}

LinkSafeResult RemoveFile(const std::string& top, const std::string& path) {
    return RemoveFileBelow(Top(top), ExtendedPath936(path));
}

LinkSafeResult RemoveEmptyFolder(const std::string& top, const std::string& path) {
    return RemoveFolderBelow(Top(top), ExtendedPath936(path));
}

LinkSafeResult MakeFolder(const std::string& top, const std::string& path) {
    return MakeFoldersBelow(Top(top), ExtendedPath936(path));
}

FolderListing TreeBelow(const std::string& top, const std::string& folder) {
    const TreeListing tree = ListTreeBelow(Top(top), ExtendedPath936(folder));
    FolderListing listing;
    // A name code page 936 cannot hold is not a name this program wrote.
    const auto add = [](std::vector<std::string>& to, const std::wstring& path) {
        if (std::string narrow = ShownPath936(path); !narrow.empty()) to.push_back(std::move(narrow));
    };
    for (const auto& file : tree.files) add(listing.files, file);
    for (const auto& link : tree.links) add(listing.files, link);
    for (const auto& inside : tree.folders) add(listing.folders, inside);
    return listing;
}

}  // namespace vx::win
