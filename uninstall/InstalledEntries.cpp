#include "uninstall/InstalledEntries.h"

#include <algorithm>
#include <set>

#include "base/AnsiText.h"
#include "base/ProductNames.h"
#include "engine/package/Manifest.h"
#include "engine/package/WindowsNames.h"

namespace vx {

std::string InstallLogDamage(std::string_view logText) {
    if (logText.empty()) return "empty";
    if (logText.find('\0') != std::string_view::npos) return "holds zero bytes (not all of it reached the disk)";
    if (logText.back() != '\n') return "its last line has no line break (cut short)";
    return {};
}

std::vector<std::string> ParseInstalledEntries(std::string_view logText) {
    std::vector<std::string> entries;
    const auto lines = SplitManifestLines(UpToZero(logText));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!IsSafeEntryName(lines[i]))
            throw RefusedInstallLog("Install.log line " + std::to_string(i + 1) +
                                    " names a file outside the install folder: " + lines[i]);
        // A device name (NUL, aux.txt) or a name Windows rewrites is no file
        // the install wrote: removing it would reach something else.
        if (const std::string problem = WindowsNameProblem(lines[i]); !problem.empty())
            throw RefusedInstallLog("Install.log line " + std::to_string(i + 1) + " (" + lines[i] + "): " + problem);
        entries.push_back(lines[i]);
    }
    return entries;
}

namespace {
// Number of folder levels of a relative folder name (separators outside
// double-byte characters, plus one).
std::size_t Depth(std::string_view folder) {
    std::size_t depth = 1;
    for (std::size_t i = 0; i < folder.size(); i += CharLength(folder, i))
        if (folder[i] == '\\' || folder[i] == '/') ++depth;
    return depth;
}
}  // namespace

std::vector<std::string> FoldersOfEntries(const std::vector<std::string>& entries) {
    std::set<std::string> seen;
    std::vector<std::string> folders;
    for (const std::string& entry : entries) {
        std::string folder = FolderPart(entry);
        while (!folder.empty()) {
            folder.pop_back();  // the trailing separator
            if (!seen.insert(AsciiUpper(folder)).second) break;  // its ancestors are known too
            folders.push_back(folder);
            folder = FolderPart(folder);
        }
    }
    std::stable_sort(folders.begin(), folders.end(),
                     [](const std::string& a, const std::string& b) { return Depth(a) > Depth(b); });
    return folders;
}

bool IsSettingsFile(std::string_view entry) {
    const std::string upper = AsciiUpper(entry);
    return upper == AsciiUpper(kConfigFileName) || upper == AsciiUpper(kLoginFileName);
}

}  // namespace vx
