#include "system/CreatedFolders.h"

#include <vector>

#include "base/FolderLevels.h"
#include "platform/TextCp936.h"
#include "platform/win/FileRemoval.h"
#include "platform/win/FolderTree.h"
#include "platform/win/LongPath.h"
#include "platform/win/PathCompare.h"

namespace vx {

namespace {

struct NotedFolder {
    std::wstring folder;
    unsigned levels;
};

std::vector<NotedFolder>& Noted() {
    static std::vector<NotedFolder> noted;
    return noted;
}

const NotedFolder* Find(const std::wstring& folder) {
    for (const NotedFolder& noted : Noted())
        if (win::SamePath(noted.folder, folder)) return &noted;
    return nullptr;
}

}  // namespace

void NoteFolderBeforeCreating(const std::string& folder) {
    const std::wstring wide = Cp936ToWide(folder);
    if (wide.empty() || Find(wide)) return;
    const unsigned levels = MissingFolderLevels(
        wide, [](const std::wstring& at) { return win::DirectoryExistsWide(win::ExtendedPath(at)); });
    Noted().push_back({wide, levels});
}

unsigned FolderLevelsCreated(const std::string& folder) {
    const NotedFolder* noted = Find(Cp936ToWide(folder));
    return noted ? noted->levels : 0;
}

void RemoveCreatedFoldersIfEmpty() {
    for (const NotedFolder& noted : Noted()) {
        std::optional<std::wstring> at = noted.folder;
        for (unsigned level = 0; level < noted.levels && at; ++level) {
            if (!win::RemoveEmptyFolder(win::ExtendedPath(*at))) break;
            at = ParentFolder(*at);
        }
    }
}

}  // namespace vx
