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

inline void PutLe16(std::string& bytes, std::size_t at, unsigned value) {
    bytes[at] = static_cast<char>(value);
    bytes[at + 1] = static_cast<char>(value >> 8);
}

// Offsets of a PeImage(PeKind::Pe32Plus) that a stub check reads.
inline constexpr std::size_t kMachineAt = kPeAt + 4;
inline constexpr std::size_t kSubsystemAt = kPeAt + 24 + 68;
inline constexpr std::size_t kSectionTableAt = kPeAt + 24 + 240;
inline constexpr std::size_t kResourcesAt = 0x200;

// What the bare setup program looks like to the builder's stub check: an
// x86-64 GUI program whose resource section holds its version text "VEvored
// Setup" in UTF-16. Headers and one section only; it never runs.
inline std::string SetupStubImage() {
    std::string image = PeImage(PeKind::Pe32Plus, 2 * kResourcesAt);
    PutLe16(image, kMachineAt, 0x8664);
    PutLe16(image, kPeAt + 6, 1);       // one section
    PutLe16(image, kPeAt + 20, 240);    // size of the PE32+ optional header
    PutLe16(image, kPeAt + 22, 0x0022); // executable image, large addresses
    PutLe16(image, kSubsystemAt, 2);    // GUI
    image.replace(kSectionTableAt, 40, std::string(40, '\0'));
    image.replace(kSectionTableAt, 6, std::string(".rsrc\0", 6));
    PutLe32(image, kSectionTableAt + 16, kResourcesAt);  // size of the raw data
    PutLe32(image, kSectionTableAt + 20, kResourcesAt);  // where it starts
    std::string text;
    for (const char c : std::string("VEvored Setup")) text += std::string{c, '\0'};
    image.replace(kResourcesAt + 0x10, text.size(), text);
    return image;
}

}  // namespace vx::test
