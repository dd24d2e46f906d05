// The trailer and tag reader over any file: ReadTrailer and ReadPackageTags.
// Input: one byte k, then k % 64 bytes of setup file name, then the file.
#include <cstddef>
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "base/ByteSource.h"
#include "base/PackageError.h"
#include "engine/package/PackageLayout.h"
#include "FuzzCheck.h"
#include "run/PackageTags.h"

using namespace vx;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::size_t nameLength = std::min<std::size_t>(data[0] % 64, size - 1);
    const std::string name(reinterpret_cast<const char*>(data + 1), nameLength);
    MemoryByteSource file(std::vector<std::uint8_t>(data + 1 + nameLength, data + size));

    bool trailerRead = false;
    Trailer trailer;
    try {
        const std::uint64_t end = FindPackageEnd(file);
        FUZZ_CHECK(end <= file.Size());
        trailer = ReadTrailer(file, end);
        trailerRead = true;
        FUZZ_CHECK(trailer.length <= end);
        FUZZ_CHECK(trailer.tagBlock.size() <= kMaxTagBlock);
        FUZZ_CHECK(trailer.marker.empty() || (trailer.marker.size() >= 9 && trailer.marker.size() <= kFieldWidth &&
                                               trailer.marker.rfind(kMarkerPrefix, 0) == 0));
        FUZZ_CHECK(trailer.hasTags || trailer.tagBlock.empty());
        FUZZ_CHECK(trailer.tagBlock.find('\0') == std::string::npos);
    } catch (const PackageError&) {
    }

    try {
        const TGameZQInfo info = ReadPackageTags(file, name);
        // Both readers take the same trailer: tags only when it was readable.
        FUZZ_CHECK(trailerRead);
        FUZZ_CHECK(info.AZFS == trailer.marker);
        if (trailer.length == 0)
            FUZZ_CHECK(info.AreaID.empty() && info.ggtdAddr.empty() && info.gameID.empty());
        FUZZ_CHECK(info.ggtdAddr.size() <= trailer.tagBlock.size());
    } catch (const PackageError&) {
        FUZZ_CHECK(!trailerRead);
    }
    return 0;
}
