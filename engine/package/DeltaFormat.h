#pragma once
// The delta of one file against its base (tools/setup-package/README.md,
// "Delta format"): a header, then blocks, each making at most kDeltaWindow
// bytes of the new file from instructions (seek in the base, add that many
// base bytes plus the diff bytes, then that many extra bytes) kept in three
// zlib streams; the diff bytes as runs of zeros and of bytes. Fixed-width
// numbers are little-endian, the streams' numbers LEB128.
#include <cstdint>
#include <string>

#include "base/PackageError.h"
#include "base/Sha256.h"

namespace vx {

inline constexpr char kDeltaMagic[8] = {'V', 'X', 'D', 'E', 'L', 'T', 'A', '1'};
inline constexpr std::size_t kDeltaHeaderSize = 8 + 8 + 8 + 32 + 32;
inline constexpr std::size_t kDeltaBlockHeaderSize = 16;
// New bytes one block makes: what bounds the decoder's memory.
inline constexpr std::uint32_t kDeltaWindow = 4u << 20;

struct DeltaHeader {
    std::uint64_t baseSize = 0, newSize = 0;
    Sha256Digest baseHash{}, newHash{};
};

// A delta that cannot make its file: damaged, or made from another base.
class DeltaError : public PackageError {
public:
    explicit DeltaError(const std::string& detail) : PackageError(PackageFault::BadStream, "delta: " + detail) {}
};

}  // namespace vx
