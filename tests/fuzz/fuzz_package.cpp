// The whole package reader, inflating included: PackageReader::ReadManifest
// and InflatePayload, the two halves of ReadAll. The input is the setup file.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzCheck.h"
#include "base/ByteSource.h"
#include "base/PackageError.h"
#include "engine/package/PackageReader.h"

using namespace vx;

namespace {
// A payload is allocated whole before inflating; larger ones would only
// measure the machine's memory.
constexpr std::uint64_t kMaxPayload = 16u << 20;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    MemoryByteSource file(std::vector<std::uint8_t>(data, data + size));
    PackageReader reader(file);
    try {
        PackageContents contents = reader.ReadManifest();
        const auto& location = contents.location;
        FUZZ_CHECK(location.start + location.packageLength + location.trailer.length == location.end);
        FUZZ_CHECK(location.end <= size);
        FUZZ_CHECK(contents.entries.size() == contents.manifestLines.size());
        std::uint64_t payloadSize = 0;
        for (const auto& entry : contents.entries) payloadSize += entry.size;
        if (payloadSize > kMaxPayload) return 0;

        // ReadAll, in its two steps, so the size cap sits in between.
        reader.InflatePayload(contents, [] {});
        FUZZ_CHECK(contents.payload.size() == payloadSize);
        for (const auto& entry : contents.entries)
            FUZZ_CHECK(entry.offset + entry.size <= contents.payload.size());

        // The trailer reader alone sees the same trailer.
        const Trailer trailer = ReadTrailer(file, location.end);
        FUZZ_CHECK(trailer.length == location.trailer.length);
        FUZZ_CHECK(trailer.marker == location.trailer.marker);
        FUZZ_CHECK(trailer.tagBlock == location.trailer.tagBlock);
    } catch (const PackageError&) {
    }
    return 0;
}
