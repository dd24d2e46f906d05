#pragma once
// Reads a package: the manifest, checked against the payload size, and, for
// tools and tests, the payload inflated into one buffer (an install streams
// it instead: PayloadStream).
#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "base/ByteSource.h"
#include "engine/package/Manifest.h"
#include "engine/package/PackageLayout.h"
#include "engine/package/PayloadStream.h"

namespace vx {

// A byte vector whose growth leaves new bytes uninitialised: the payload is
// filled by inflating, so zeroing it first would only cost a pass over memory.
template <typename T>
struct UninitialisedAllocator : std::allocator<T> {
    template <typename U>
    struct rebind {
        using other = UninitialisedAllocator<U>;
    };
    template <typename U>
    void construct(U* p) noexcept {
        ::new (static_cast<void*>(p)) U;
    }
    template <typename U, typename... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};
using PayloadBuffer = std::vector<std::uint8_t, UninitialisedAllocator<std::uint8_t>>;

struct PackageContents {
    PackageLocation location;
    std::vector<std::string> manifestLines;  // exactly as the manifest holds them
    std::vector<ManifestEntry> entries;
    PayloadBuffer payload;                   // U bytes, entries end to end
};

class PackageReader {
public:
    explicit PackageReader(ByteSource& source) : source_(source) {}

    // Locates the package and reads, splits and checks the manifest. The
    // payload size field is read too, so a mismatch with the entries is found
    // before any inflating starts.
    PackageContents ReadManifest();

    // Inflates the payload stream straight into contents.payload (exactly U
    // bytes; a short, long or corrupt stream throws PackageError).
    void InflatePayload(PackageContents& contents, const InflateProgress& progress = {});

    PackageContents ReadAll(const InflateProgress& progress = {}) {
        auto contents = ReadManifest();
        InflatePayload(contents, progress);
        return contents;
    }

private:
    ByteSource& source_;
};

}  // namespace vx
