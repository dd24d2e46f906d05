#include "run/SpaceCheck.h"

#include "engine/package/PackageFiles.h"
#include "engine/SpaceNeeded.h"
#include "platform/win/DiskSpace.h"
#include "platform/win/FileSource.h"
#include "run/ErrorText.h"
#include "run/RunReport.h"

namespace {
std::string Megabytes(std::uint64_t bytes) { return std::to_string((bytes + (1u << 20) - 1) >> 20) + " MB"; }
}  // namespace

std::optional<std::string> SpaceShortage(const std::string& folder) {
    const auto space = vx::win::SpaceFor(folder);
    if (!space) return std::nullopt;
    vx::win::FileSource source(vx::win::FileSource::OwnPath());
    // An update needs room for the files it changes and adds only.
    const std::uint64_t needed = vx::SpaceNeeded(vx::ReadPackageFiles(source).written, space->clusterSize);
    const std::string figures =
        folder + ": " + std::to_string(needed) + " bytes needed, " + std::to_string(space->available) + " available";
    if (space->available >= needed) {
        SetupLog.Note("disk space", figures);
        return std::nullopt;
    }
    SetupLog.Note("not enough disk space", figures);
    return NoSpaceText("需要 " + Megabytes(needed) + "，可用 " + Megabytes(space->available));
}
