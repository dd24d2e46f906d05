#include "engine/package/PackageReader.h"

#include <cstring>

#include "engine/package/PayloadStream.h"

namespace vx {

PackageContents PackageReader::ReadManifest() {
    PackageContents contents;
    contents.location = LocatePackage(source_);
    std::string text(contents.location.manifestLength, '\0');
    source_.ReadAt(contents.location.start, text.data(), text.size());
    contents.manifestLines = SplitManifestLines(text);
    contents.entries = ParseManifest(text, ReadPayloadSize(source_, contents.location));
    return contents;
}

void PackageReader::InflatePayload(PackageContents& contents, const InflateProgress& progress) {
    PayloadStream stream(source_, contents.location, progress);
    contents.payload.clear();
    contents.payload.resize(stream.Size());
    std::size_t produced = 0;
    stream.Take(stream.Size(), [&](const std::uint8_t* data, std::size_t length) {
        std::memcpy(contents.payload.data() + produced, data, length);
        produced += length;
    });
    stream.Finish();
}

}  // namespace vx
