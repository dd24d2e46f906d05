#include "run/WholeCopy.h"

#include <windows.h>

#include "base/PackageError.h"
#include "engine/CopyCheck.h"
#include "engine/package/PackageReader.h"
#include "platform/win/FileSource.h"
#include "platform/win/LongPath.h"
#include "run/RunReport.h"

namespace {

// The file's size and its last-write time as the install set it: a local
// DOS date-time (see FileWriter::SetLastWriteTime).
std::optional<vx::InstalledFile> InstalledFileAt(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(vx::win::ExtendedPath936(path).c_str(), GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return std::nullopt;
    FILETIME local{};
    WORD date = 0, time = 0;
    vx::InstalledFile file;
    file.size = (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    if (FileTimeToLocalFileTime(&data.ftLastWriteTime, &local) && FileTimeToDosDateTime(&local, &date, &time))
        file.stamp = static_cast<std::uint32_t>(date) << 16 | time;
    return file;
}

}  // namespace

bool IsWholeCopy(const std::string& folder) {
    std::vector<vx::ManifestEntry> entries;
    try {
        vx::win::FileSource setupFile(vx::win::FileSource::OwnPath());
        entries = vx::PackageReader(setupFile).ReadManifest().entries;
    } catch (const vx::PackageError& error) {
        SetupLog.Note("installed copy", std::string("its files not checked: ") + error.what());
        return true;
    }
    const auto found = vx::FilesNotAsInstalled(entries, [&](const std::string& name) { return InstalledFileAt(folder + name); });
    for (const auto& file : found) SetupLog.Note("file not as installed", file.name + ": " + file.why);
    SetupLog.Note("installed copy", std::to_string(entries.size()) + " files checked, " + std::to_string(found.size()) +
                                        " not as installed");
    return found.empty();
}
