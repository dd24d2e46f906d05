#include "base/FolderLevels.h"

#include <algorithm>

namespace vx {

namespace {

std::wstring_view WithoutTrailingSeparators(std::wstring_view folder) {
    while (!folder.empty() && folder.back() == L'\\') folder.remove_suffix(1);
    return folder;
}

// Where the named folders start: after "C:", "\\?\C:", "\\server\share" or
// "\\?\UNC\server\share"; npos when the path has no such root.
std::size_t RootLength(std::wstring_view path) {
    std::wstring_view rest = path;
    std::size_t skipped = 0;
    constexpr std::wstring_view kExtended = L"\\\\?\\", kExtendedUnc = L"\\\\?\\UNC\\";
    bool unc = false;
    if (rest.starts_with(kExtendedUnc)) {
        skipped = kExtendedUnc.size();
        unc = true;
    } else if (rest.starts_with(kExtended)) {
        skipped = kExtended.size();
    } else if (rest.starts_with(L"\\\\")) {
        skipped = 2;
        unc = true;
    }
    rest.remove_prefix(skipped);
    if (!unc) return rest.size() >= 2 && rest[1] == L':' ? skipped + 2 : std::wstring_view::npos;
    const std::size_t server = rest.find(L'\\');
    if (server == std::wstring_view::npos || server == 0) return std::wstring_view::npos;
    const std::size_t share = rest.find(L'\\', server + 1);
    if (share == server + 1) return std::wstring_view::npos;
    return skipped + (share == std::wstring_view::npos ? rest.size() : share);
}

}  // namespace

std::optional<std::wstring> ParentFolder(std::wstring_view folder) {
    folder = WithoutTrailingSeparators(folder);
    const std::size_t root = RootLength(folder);
    if (root == std::wstring_view::npos || folder.size() <= root) return std::nullopt;
    const std::size_t cut = folder.rfind(L'\\');
    if (cut == std::wstring_view::npos || cut < root) return std::nullopt;
    std::wstring_view parent = WithoutTrailingSeparators(folder.substr(0, cut));
    // A drive's root keeps its "\": "C:" alone names the drive's current folder.
    if (parent.size() == root) return std::wstring(folder.substr(0, root)) + L"\\";
    return std::wstring(parent);
}

unsigned MissingFolderLevels(std::wstring_view folder, const std::function<bool(const std::wstring&)>& folderExists) {
    unsigned missing = 0;
    std::optional<std::wstring> at = std::wstring(WithoutTrailingSeparators(folder));
    // Only named folders count: a root is never made by an install.
    while (at && ParentFolder(*at) && !folderExists(*at)) {
        ++missing;
        at = ParentFolder(*at);
    }
    return missing;
}

unsigned RecordedFolderLevels(unsigned made, std::optional<unsigned> earlier, bool sameFolder) {
    if (!sameFolder || !earlier) return made;
    return std::max(made, *earlier);
}

}  // namespace vx
