#pragma once
// Minimal PE images (headers only) with a security directory, for the tests
// of signed setup programs and signed stubs.
#include <algorithm>
#include <cstdint>
#include <string>

namespace vx::test {

enum class PeKind { Pe32, Pe32Plus };

inline constexpr std::size_t kPeAt = 0x40;

inline std::size_t SecurityDirectoryAt(PeKind kind) { return kPeAt + 24 + (kind == PeKind::Pe32 ? 96 : 112) + 4 * 8; }

inline void PutLe32(std::string& bytes, std::size_t at, std::uint64_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(value >> (8 * i));
}

// A minimal PE image (headers only) of at least `length` bytes whose security
// directory names no table yet.
inline std::string PeImage(PeKind kind, std::size_t length = 0x200) {
    std::string image(std::max(length, SecurityDirectoryAt(kind) + 8), '\x90');
    image.replace(0, 2, "MZ");
    PutLe32(image, 0x3C, kPeAt);
    image.replace(kPeAt, 4, std::string("PE\0\0", 4));
    image[kPeAt + 24] = 0x0B;
    image[kPeAt + 25] = kind == PeKind::Pe32 ? 0x01 : 0x02;
    image.replace(SecurityDirectoryAt(kind), 8, std::string(8, '\0'));
    return image;
}

inline void NameTable(std::string& file, PeKind kind, std::uint64_t offset, std::uint64_t size) {
    PutLe32(file, SecurityDirectoryAt(kind), offset);
    PutLe32(file, SecurityDirectoryAt(kind) + 4, size);
}

}  // namespace vx::test
