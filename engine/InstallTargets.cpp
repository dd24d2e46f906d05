#include "engine/InstallTargets.h"

#include "engine/package/WindowsNames.h"

namespace vx {

bool InstallWrites(const std::vector<ManifestEntry>& entries, std::string_view relative) {
    std::vector<std::string> names{std::string(relative), "Install.log"};
    for (const auto& entry : entries) names.push_back(entry.name);
    for (const auto& clash : FindNameClashes(names))
        if (clash.first == 0) return true;
    return false;
}

}  // namespace vx
