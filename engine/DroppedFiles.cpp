#include "engine/DroppedFiles.h"

#include <algorithm>
#include <set>

#include "base/AnsiText.h"
#include "engine/Extraction.h"
#include "engine/package/WindowsNames.h"

namespace vx {

std::vector<std::string> DroppedFiles(std::string_view earlierLog, const std::vector<ManifestEntry>& entries) {
    std::set<std::u16string> kept;
    for (const ManifestEntry& entry : entries) kept.insert(WindowsNameKey(entry.name));
    std::vector<std::string> dropped;
    for (const std::string& name : SplitManifestLines(earlierLog)) {
        if (!IsSafeEntryName(name) || !WindowsNameProblem(name).empty() || name.find('~') != std::string::npos ||
            IsKeptSettingsFile(name) || kept.count(WindowsNameKey(name)))
            continue;
        kept.insert(WindowsNameKey(name));  // once, even when listed twice
        dropped.push_back(name);
    }
    return dropped;
}

void RemoveDroppedFiles(FileSink& files, const std::string& folder, const std::vector<std::string>& dropped) {
    std::vector<std::string> folders;
    for (const std::string& name : dropped) {
        files.RemoveEarlierFile(folder + "\\" + name);
        for (std::string above = FolderPart(name); !above.empty(); above = FolderPart(above)) {
            above.pop_back();  // the separator
            if (std::find(folders.begin(), folders.end(), above) == folders.end()) folders.push_back(above);
        }
    }
    // Deepest first: a folder's name is longer than its parent's.
    std::stable_sort(folders.begin(), folders.end(), [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    for (const std::string& above : folders) files.RemoveEmptyFolder(folder + "\\" + above);
}

}  // namespace vx
