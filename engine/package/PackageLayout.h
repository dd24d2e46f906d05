#pragma once
// Finding the pieces of the package by counting back from the end of the
// setup file:
//
//   manifest | payload size (u32 LE) | zlib stream | A (10 digits) | B (10 digits)
//   | [marker "YXZQAZFS:d"] | [tag block | "zqlen:nnnn"]
//
// A = B + 4 + C + 20 counts everything before the trailer; B is the manifest
// length. The trailer (marker and tags) is optional in four shapes.
#include <cstdint>
#include <string>

#include "base/ByteSource.h"

namespace vx {

inline constexpr char kMarkerPrefix[] = "YXZQAZFS:";  // 9 characters
inline constexpr char kTagLengthPrefix[] = "zqlen:";  // 6 characters
inline constexpr std::size_t kFieldWidth = 10;
inline constexpr std::size_t kMaxTagBlock = 1023;
inline constexpr long long kMaxLength = 0x7FFFFFFF;

struct Trailer {
    std::uint64_t length = 0;   // t: 0, 10, 10 + n or 20 + n
    std::string marker;         // the whole marker text, empty when absent
    bool hasTags = false;
    std::string tagBlock;       // up to its first zero byte
};

struct PackageLocation {
    Trailer trailer;
    std::uint64_t end = 0;            // L: where the package's last byte ends
    std::uint64_t start = 0;          // first byte of the manifest: L - t - A
    std::uint32_t manifestLength = 0;  // B
    std::uint32_t packageLength = 0;   // A
    // The payload size field and the zlib stream, A - B - 20 bytes.
    std::uint64_t PayloadOffset() const { return start + manifestLength; }
    std::uint64_t PayloadLength() const { return packageLength - manifestLength - 2 * kFieldWidth; }
};

// Where the package ends. For an unsigned file that is the file's end; a
// signed file carries a certificate table after the package.
std::uint64_t FindPackageEnd(ByteSource& source);

// Reads the trailer only (marker and tags). A file without a trailer gives an
// empty one. Throws PackageError for a tag length that is not four digits, a
// tag block of 1024 bytes or more, or a file shorter than its trailer.
Trailer ReadTrailer(ByteSource& source, std::uint64_t end);

// Reads the trailer and the two length fields and checks that every piece lies
// inside the file. Throws PackageError when it does not.
PackageLocation LocatePackage(ByteSource& source);

}  // namespace vx
