#include "engine/package/PackageFiles.h"

#include <algorithm>

#include "engine/package/PackageReader.h"
#include "engine/package/PayloadStream.h"

namespace vx {

namespace {

std::string ManifestHead(ByteSource& source, const PackageLocation& location) {
    std::string head(std::min<std::uint32_t>(location.manifestLength, 16), '\0');
    source.ReadAt(location.start, head.data(), head.size());
    return head;
}

}  // namespace

ManifestEntry InstalledEntry(const UpdateEntry& entry) {
    ManifestEntry installed;
    installed.name = entry.name;
    installed.size = entry.newSize;
    installed.offset = entry.offset;
    installed.stamp = entry.stamp;
    return installed;
}

bool CarriesUpdate(ByteSource& source) { return IsUpdateManifest(ManifestHead(source, LocatePackage(source))); }

PackageFiles ReadPackageFiles(ByteSource& source) {
    PackageFiles files;
    files.location = LocatePackage(source);
    if (!IsUpdateManifest(ManifestHead(source, files.location))) {
        files.installed = PackageReader(source).ReadManifest().entries;
        files.written = files.installed;
        return files;
    }
    std::string text(files.location.manifestLength, '\0');
    source.ReadAt(files.location.start, text.data(), text.size());
    files.update = ParseUpdateManifest(text, ReadPayloadSize(source, files.location));
    for (const UpdateEntry& entry : files.update->entries) {
        if (entry.kind == UpdateKind::Remove) continue;
        files.installed.push_back(InstalledEntry(entry));
        if (entry.kind == UpdateKind::Whole || entry.kind == UpdateKind::Delta) files.written.push_back(files.installed.back());
    }
    return files;
}

}  // namespace vx
