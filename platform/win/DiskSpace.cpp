#include "platform/win/DiskSpace.h"

#include <windows.h>

#include "platform/TextCp936.h"
#include "platform/win/Files.h"

namespace vx::win {

namespace {
constexpr std::uint64_t kUsualClusterSize = 4096;

// The folder itself or the nearest one above it that exists.
std::string ExistingFolderOf(std::string folder) {
    while (!folder.empty() && !DirectoryExists(folder)) {
        std::string parent = folder;
        while (!parent.empty() && (parent.back() == '\\' || parent.back() == '/')) parent.pop_back();
        parent = ExtractFilePath(parent);
        if (parent.size() >= folder.size()) return {};  // a drive that is not there
        folder = parent;
    }
    return folder;
}
}  // namespace

std::optional<VolumeSpace> SpaceFor(const std::string& folder) {
    const std::string existing = ExistingFolderOf(folder);
    if (existing.empty()) return std::nullopt;
    const std::wstring wide = Cp936ToWide(existing);
    ULARGE_INTEGER available{};
    if (!GetDiskFreeSpaceExW(wide.c_str(), &available, nullptr, nullptr)) return std::nullopt;
    VolumeSpace space{available.QuadPart, kUsualClusterSize};
    wchar_t root[MAX_PATH + 1] = {};
    DWORD sectorsPerCluster = 0, bytesPerSector = 0, freeClusters = 0, clusters = 0;
    if (GetVolumePathNameW(wide.c_str(), root, MAX_PATH) &&
        GetDiskFreeSpaceW(root, &sectorsPerCluster, &bytesPerSector, &freeClusters, &clusters) &&
        sectorsPerCluster * bytesPerSector > 0)
        space.clusterSize = static_cast<std::uint64_t>(sectorsPerCluster) * bytesPerSector;
    return space;
}

}  // namespace vx::win
