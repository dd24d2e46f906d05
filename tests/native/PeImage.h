#pragma once
// Minimal PE images (headers only) with a security directory, for the tests
// of signed setup programs and signed stubs.
#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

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
inline constexpr std::uint32_t kResourcesRva = 0x1000;
inline constexpr std::size_t kResourceDirectoryAt = kPeAt + 24 + 112 + 2 * 8;

inline std::string Utf16(const std::string& ascii) {
    std::string text;
    for (const char c : ascii) text += std::string{c, '\0'};
    return text;
}

// One node of a version block as the resource compiler lays it out: length,
// value length, type, key, padding to 4, value, padding, children.
struct VersionBlockNode {
    std::string key;
    int type;           // 0 binary, 1 text
    std::string value;  // bytes; a text value ends in a UTF-16 zero
    std::vector<VersionBlockNode> children = {};
};

inline std::string Serialized(const VersionBlockNode& node) {
    std::string out(6, '\0');
    out += Utf16(node.key) + std::string(2, '\0');
    out.resize((out.size() + 3) & ~std::size_t{3}, '\0');
    out += node.value;
    for (const auto& child : node.children) {
        out.resize((out.size() + 3) & ~std::size_t{3}, '\0');
        out += Serialized(child);
    }
    PutLe16(out, 0, static_cast<unsigned>(out.size()));
    PutLe16(out, 2, static_cast<unsigned>(node.type == 1 ? node.value.size() / 2 : node.value.size()));
    PutLe16(out, 4, static_cast<unsigned>(node.type));
    return out;
}

// The bare setup program's version block: fixed part and one string table
// (Update.exe's description: "VEvored Setup, updates only").
inline std::string SetupVersionBlock(std::uint32_t ms = 0x00010002, std::uint32_t ls = 0x04610000,
                                     const std::string& text = "1.2.1121.0",
                                     const std::string& description = "VEvored Setup") {
    std::string fixed(52, '\0');
    PutLe32(fixed, 0, 0xFEEF04BD);
    PutLe32(fixed, 4, 0x10000);
    PutLe32(fixed, 8, ms);
    PutLe32(fixed, 12, ls);
    PutLe32(fixed, 16, ms);
    PutLe32(fixed, 20, ls);
    PutLe32(fixed, 28, 0x3F);
    PutLe32(fixed, 36, 0x40004);  // VOS_NT_WINDOWS32
    PutLe32(fixed, 40, 1);        // VFT_APP
    const auto str = [](const std::string& key, const std::string& value) {
        return VersionBlockNode{key, 1, Utf16(value) + std::string(2, '\0')};
    };
    const VersionBlockNode table{"080404b0", 1, "",
                                 {str("CompanyName", "Lorvane"), str("FileDescription", description),
                                  str("FileVersion", text), str("ProductName", "VEvored"), str("ProductVersion", text)}};
    return Serialized({"VS_VERSION_INFO", 0, fixed,
                       {{"StringFileInfo", 1, "", {table}},
                        {"VarFileInfo", 1, "", {{"Translation", 0, std::string("\x04\x08\xB0\x04", 4)}}}}});
}

// What the bare setup program looks like to the builder: an x86-64 GUI
// program whose one section holds its resources, a version resource (type
// 16, name 1, language 0x804) whose FileDescription is "VEvored Setup", with
// `room` bytes of the section left after it. Headers and one section only;
// it never runs.
inline std::string SetupStubImage(const std::string& versionBlock = SetupVersionBlock(), std::size_t room = 0x100) {
    // The tree: three one-entry tables, the data entry, then the block.
    std::string rsrc(0x58, '\0');
    PutLe16(rsrc, 0x0E, 1);
    PutLe32(rsrc, 0x10, 16);
    PutLe32(rsrc, 0x14, 0x80000018);
    PutLe16(rsrc, 0x18 + 0x0E, 1);
    PutLe32(rsrc, 0x28, 1);
    PutLe32(rsrc, 0x2C, 0x80000030);
    PutLe16(rsrc, 0x30 + 0x0E, 1);
    PutLe32(rsrc, 0x40, 0x0804);
    PutLe32(rsrc, 0x44, 0x48);
    PutLe32(rsrc, 0x48, kResourcesRva + 0x58);
    PutLe32(rsrc, 0x4C, versionBlock.size());
    rsrc += versionBlock;
    const std::size_t virtualSize = rsrc.size();
    const std::size_t rawSize = (virtualSize + room + 0x1FF) & ~std::size_t{0x1FF};
    // The section's bytes end `room` bytes after the block (file alignment
    // pads with zeros that the program does not map).
    std::string image = PeImage(PeKind::Pe32Plus, kResourcesAt + rawSize);
    PutLe16(image, kMachineAt, 0x8664);
    PutLe16(image, kPeAt + 6, 1);       // one section
    PutLe16(image, kPeAt + 20, 240);    // size of the PE32+ optional header
    PutLe16(image, kPeAt + 22, 0x0022); // executable image, large addresses
    PutLe32(image, kPeAt + 24 + 32, 0x1000);  // section alignment
    PutLe32(image, kPeAt + 24 + 36, 0x200);   // file alignment
    PutLe16(image, kSubsystemAt, 2);    // GUI
    PutLe32(image, kPeAt + 24 + 108, 16);     // data directories
    image.replace(kPeAt + 24 + 112, 128, std::string(128, '\0'));
    PutLe32(image, kResourceDirectoryAt, kResourcesRva);
    PutLe32(image, kResourceDirectoryAt + 4, virtualSize);
    image.replace(kSectionTableAt, 40, std::string(40, '\0'));
    image.replace(kSectionTableAt, 6, std::string(".rsrc\0", 6));
    PutLe32(image, kSectionTableAt + 8, virtualSize + room);  // what the program maps
    PutLe32(image, kSectionTableAt + 12, kResourcesRva);
    PutLe32(image, kSectionTableAt + 16, rawSize);
    PutLe32(image, kSectionTableAt + 20, kResourcesAt);
    rsrc.resize(rawSize, '\0');
    image.replace(kResourcesAt, rawSize, rsrc);
    return image;
}

// The version resource read back the plain way, for checking what a writer
// did: the first leaf under type 16, its fixed part's four version words and
// the texts of its first string table.
struct VersionReadBack {
    std::uint32_t fileMs = 0, fileLs = 0, productMs = 0, productLs = 0;
    std::map<std::string, std::string> texts;  // ASCII keys and values
};

inline std::uint32_t GetLe(const std::string& bytes, std::size_t at, int width) {
    std::uint32_t value = 0;
    for (int i = width - 1; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes.at(at + i));
    return value;
}

inline std::optional<VersionReadBack> ReadVersionBack(const std::string& image) {
    const std::size_t pe = GetLe(image, 0x3C, 4);
    const std::size_t optional = pe + 24;
    const std::uint32_t rsrcRva = GetLe(image, optional + 112 + 16, 4);
    const std::size_t sections = optional + GetLe(image, pe + 20, 2);
    // Where `length` bytes at `rva` lie in the file, all of them inside what
    // the program maps of a section (its virtual size).
    const auto fileAt = [&](std::uint32_t rva, std::uint32_t length = 1) -> std::size_t {
        for (std::size_t i = 0; i < GetLe(image, pe + 6, 2); ++i) {
            const std::size_t h = sections + 40 * i;
            const std::uint32_t va = GetLe(image, h + 12, 4), size = GetLe(image, h + 8, 4);
            if (rva >= va && rva + length <= va + size) return GetLe(image, h + 20, 4) + (rva - va);
        }
        throw std::out_of_range("bytes outside what the sections map");
    };
    const std::size_t root = fileAt(rsrcRva);
    // The entry of `id` (or the first one) in a table; its target's offset.
    const auto entry = [&](std::size_t table, std::optional<std::uint32_t> id) -> std::optional<std::uint32_t> {
        const std::size_t count = GetLe(image, table + 12, 2) + GetLe(image, table + 14, 2);
        for (std::size_t i = 0; i < count; ++i)
            if (!id || GetLe(image, table + 16 + 8 * i, 4) == *id) return GetLe(image, table + 20 + 8 * i, 4) & 0x7FFFFFFF;
        return std::nullopt;
    };
    const auto names = entry(root, 16);
    if (!names) return std::nullopt;
    const std::size_t languages = root + *entry(root + *names, std::nullopt);
    const std::size_t leaf = root + *entry(languages, std::nullopt);
    const std::size_t block = fileAt(GetLe(image, leaf, 4), GetLe(image, leaf + 4, 4));
    const std::string bytes = image.substr(block, GetLe(image, leaf + 4, 4));
    if (GetLe(bytes, 0, 2) != bytes.size()) return std::nullopt;
    // The fixed part follows "VS_VERSION_INFO" (6 + 32 bytes, padded to 40).
    VersionReadBack back;
    if (GetLe(bytes, 40, 4) != 0xFEEF04BD) return std::nullopt;
    back.fileMs = GetLe(bytes, 48, 4);
    back.fileLs = GetLe(bytes, 52, 4);
    back.productMs = GetLe(bytes, 56, 4);
    back.productLs = GetLe(bytes, 60, 4);
    // Each text: find its key, skip the zero and the padding, read to the zero.
    for (const char* key : {"CompanyName", "FileDescription", "FileVersion", "ProductName", "ProductVersion"}) {
        const std::string wide = Utf16(key) + std::string(2, '\0');
        std::size_t at = bytes.find(wide);
        if (at == std::string::npos || at % 2) continue;
        at = (at + wide.size() + 3) & ~std::size_t{3};
        std::string value;
        for (; at + 1 < bytes.size() && (bytes[at] || bytes[at + 1]); at += 2) value += bytes[at];
        back.texts[key] = value;
    }
    return back;
}

}  // namespace vx::test
