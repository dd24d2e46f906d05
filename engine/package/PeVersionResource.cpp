#include "engine/package/PeVersionResource.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace vx {

namespace {

constexpr std::uint32_t kVersionType = 16;  // RT_VERSION
constexpr std::uint32_t kFixedSignature = 0xFEEF04BD;
constexpr std::size_t kFixedInfoSize = 52;  // VS_FIXEDFILEINFO
constexpr std::uint32_t kHighBit = 0x80000000u;
constexpr int kMaxTreeEntries = 4096;  // a resource tree has a few dozen

[[noreturn]] void Refuse(const std::string& why) { throw PeVersionError(why); }

std::uint32_t Le(std::string_view bytes, std::size_t at, int width) {
    if (at > bytes.size() || bytes.size() - at < static_cast<std::size_t>(width))
        Refuse("the program's headers or resources are cut short");
    std::uint32_t value = 0;
    for (int i = width - 1; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

void PutLe(std::string& bytes, std::size_t at, std::uint32_t value, int width) {
    for (int i = 0; i < width; ++i) bytes[at + i] = static_cast<char>(value >> (8 * i));
}

struct Section {
    std::uint32_t rva = 0, size = 0, fileAt = 0;  // size: the bytes mapped from the file
    std::size_t headerAt = 0;
    // How far the section's mapped bytes may grow: its bytes in the file, up
    // to the end of its last page (the pages it takes stay the same).
    std::uint32_t growTo = 0;
};

// The section headers and the resource directory of a PE image.
struct PeLayout {
    std::vector<Section> sections;
    std::uint32_t resourceRva = 0;
    std::size_t resourceDirectoryAt = 0;  // the data directory's entry (RVA, size)

    // The section holding [rva, rva + length), or none.
    const Section* SectionOf(std::uint32_t rva, std::uint32_t length = 1) const {
        for (const Section& s : sections)
            if (rva >= s.rva && rva - s.rva <= s.size && s.size - (rva - s.rva) >= length) return &s;
        return nullptr;
    }
    std::size_t FileOffset(std::uint32_t rva, std::uint32_t length) const {
        const Section* s = SectionOf(rva, length);
        if (!s) Refuse("a resource lies outside the program's sections");
        return s->fileAt + (rva - s->rva);
    }
};

PeLayout ReadLayout(std::string_view image) {
    if (image.size() < 0x40 || image.substr(0, 2) != "MZ") Refuse("not a Windows program");
    const std::size_t pe = Le(image, 0x3C, 4);
    if (Le(image, pe, 4) != 0x00004550) Refuse("not a Windows program (no PE header)");
    const std::uint32_t sectionCount = Le(image, pe + 6, 2);
    const std::size_t optional = pe + 24;
    const std::size_t optionalSize = Le(image, pe + 20, 2);
    const std::uint32_t magic = Le(image, optional, 2);
    std::size_t directories = 0;
    if (magic == 0x10B) directories = optional + 96;
    else if (magic == 0x20B) directories = optional + 112;
    else Refuse("not a Windows program (unknown optional header)");
    const std::uint32_t directoryCount = Le(image, directories - 4, 4);
    const std::uint32_t alignment = std::max<std::uint32_t>(Le(image, optional + 32, 4), 1);
    PeLayout layout;
    if (directoryCount > 2 && directories + 3 * 8 <= optional + optionalSize) {
        layout.resourceDirectoryAt = directories + 16;
        layout.resourceRva = Le(image, layout.resourceDirectoryAt, 4);
    }
    const std::size_t table = optional + optionalSize;
    for (std::uint32_t i = 0; i < sectionCount; ++i) {
        const std::size_t header = table + 40 * static_cast<std::size_t>(i);
        const std::uint32_t virtualSize = Le(image, header + 8, 4), rawSize = Le(image, header + 16, 4);
        Section s;
        s.rva = Le(image, header + 12, 4);
        s.fileAt = Le(image, header + 20, 4);
        s.headerAt = header;
        const std::uint32_t inFile =
            s.fileAt > image.size() ? 0 : static_cast<std::uint32_t>(std::min<std::size_t>(rawSize, image.size() - s.fileAt));
        s.size = virtualSize ? std::min(virtualSize, inFile) : inFile;
        const std::uint64_t lastPageEnd = (std::uint64_t{virtualSize ? virtualSize : rawSize} + alignment - 1) / alignment * alignment;
        s.growTo = static_cast<std::uint32_t>(std::min<std::uint64_t>(inFile, lastPageEnd));
        layout.sections.push_back(s);
    }
    return layout;
}

// A version resource's data entry (where its RVA and size are stored) and
// the starts of every resource structure: the room a block may grow into
// ends at the next of them.
struct ResourceMap {
    std::vector<std::size_t> versionEntries;  // file offsets of IMAGE_RESOURCE_DATA_ENTRY
    std::vector<std::uint32_t> starts;        // RVAs of every table, entry, name and datum
};

class TreeWalk {
public:
    TreeWalk(std::string_view image, const PeLayout& layout) : image_(image), layout_(layout) {}

    ResourceMap Walk() {
        if (!layout_.resourceRva) Refuse("the program has no resources");
        Directory(0, 0, false);
        return std::move(map_);
    }

private:
    std::size_t At(std::uint32_t offset, std::uint32_t length) {
        map_.starts.push_back(layout_.resourceRva + offset);
        return layout_.FileOffset(layout_.resourceRva + offset, length);
    }

    // One directory table; `level` 0 is the types, 1 the names, 2 the languages.
    void Directory(std::uint32_t offset, int level, bool version) {
        const std::size_t at = At(offset, 16);
        const std::uint32_t count = Le(image_, at + 12, 2) + Le(image_, at + 14, 2);
        for (std::uint32_t i = 0; i < count; ++i) {
            if (++entries_ > kMaxTreeEntries) Refuse("the program's resource tree is malformed");
            const std::size_t entry = at + 16 + 8 * static_cast<std::size_t>(i);
            const std::uint32_t name = Le(image_, entry, 4), target = Le(image_, entry + 4, 4);
            if (name & kHighBit) At(name & ~kHighBit, 2);
            const bool isVersion = level == 0 ? name == kVersionType : version;
            if (target & kHighBit) {
                if (level >= 2) Refuse("the program's resource tree is malformed (too deep)");
                Directory(target & ~kHighBit, level + 1, isVersion);
            } else {
                if (level != 2) Refuse("the program's resource tree is malformed (a leaf above the languages)");
                const std::size_t data = At(target, 16);
                map_.starts.push_back(Le(image_, data, 4));
                if (isVersion) map_.versionEntries.push_back(data);
            }
        }
    }

    std::string_view image_;
    const PeLayout& layout_;
    ResourceMap map_;
    int entries_ = 0;
};

// A node of a version block: header (length, value length, type), key,
// value, children; each starts on a 4-byte boundary of the block.
struct VersionNode {
    std::u16string key;
    std::uint16_t type = 0;  // 1: the value is text, its length counted in characters
    std::string value;
    std::vector<VersionNode> children;
};

std::size_t Align4(std::size_t at) { return (at + 3) & ~std::size_t{3}; }

VersionNode ParseNode(std::string_view block, std::size_t at, std::size_t end) {
    const std::uint32_t length = Le(block, at, 2);
    if (length < 6 || length > end - at) Refuse("the version resource is malformed");
    const std::size_t nodeEnd = at + length;
    VersionNode node;
    const std::uint32_t valueLength = Le(block, at + 2, 2);
    node.type = static_cast<std::uint16_t>(Le(block, at + 4, 2));
    std::size_t p = at + 6;
    for (;; p += 2) {
        if (p + 2 > nodeEnd) Refuse("the version resource is malformed (a key without its end)");
        const auto c = static_cast<char16_t>(Le(block, p, 2));
        if (c == 0) break;
        node.key += c;
    }
    p = Align4(p + 2);
    const std::size_t valueBytes = node.type == 1 ? 2 * std::size_t{valueLength} : valueLength;
    if (p > nodeEnd || valueBytes > nodeEnd - p) {
        if (valueBytes != 0) Refuse("the version resource is malformed (a value past its end)");
        p = nodeEnd;
    }
    node.value.assign(block.substr(p, valueBytes));
    for (p = Align4(p + valueBytes); p + 6 <= nodeEnd; ) {
        node.children.push_back(ParseNode(block, p, nodeEnd));
        p = Align4(p + Le(block, p, 2));
    }
    return node;
}

void Pad4(std::string& out) { out.resize(Align4(out.size()), '\0'); }

std::string Serialize(const VersionNode& node) {
    std::string out(6, '\0');
    for (const char16_t c : node.key) out += {static_cast<char>(c), static_cast<char>(c >> 8)};
    out += std::string(2, '\0');
    Pad4(out);
    out += node.value;
    for (const VersionNode& child : node.children) {
        Pad4(out);
        out += Serialize(child);
    }
    if (out.size() > 0xFFFF) Refuse("the version resource would grow past 64 KiB");
    PutLe(out, 0, static_cast<std::uint32_t>(out.size()), 2);
    PutLe(out, 2, static_cast<std::uint32_t>(node.type == 1 ? node.value.size() / 2 : node.value.size()), 2);
    PutLe(out, 4, node.type, 2);
    return out;
}

VersionNode ParseBlock(std::string_view block) {
    VersionNode root = ParseNode(block, 0, block.size());
    if (root.key != u"VS_VERSION_INFO" || root.value.size() < kFixedInfoSize || Le(root.value, 0, 4) != kFixedSignature)
        Refuse("the version resource has no fixed file information");
    return root;
}

std::string Utf16Text(const std::string& ascii) {
    std::string text;
    for (const char c : ascii) text += {c, '\0'};
    return text + std::string(2, '\0');
}

void SetText(VersionNode& table, const char16_t* key, const std::string& text) {
    for (VersionNode& string : table.children)
        if (string.key == key) {
            string.type = 1;
            string.value = Utf16Text(text);
            return;
        }
    table.children.push_back({key, 1, Utf16Text(text), {}});
}

std::string RewrittenBlock(std::string_view block, const VersionNumbers& version) {
    VersionNode root = ParseBlock(block);
    PutLe(root.value, 8, version.ms, 4);   // dwFileVersionMS
    PutLe(root.value, 12, version.ls, 4);  // dwFileVersionLS
    PutLe(root.value, 16, version.ms, 4);  // dwProductVersionMS
    PutLe(root.value, 20, version.ls, 4);  // dwProductVersionLS
    const std::string text = FormatVersionText(version);
    for (VersionNode& info : root.children)
        if (info.key == u"StringFileInfo")
            for (VersionNode& table : info.children) {
                SetText(table, u"FileVersion", text);
                SetText(table, u"ProductVersion", text);
            }
    return Serialize(root);
}

// The first version resource's bytes.
struct VersionData {
    std::size_t entryAt = 0;  // its IMAGE_RESOURCE_DATA_ENTRY
    std::uint32_t rva = 0, size = 0;
    std::size_t fileAt = 0;
};

VersionData DataOf(std::string_view image, const PeLayout& layout, std::size_t entryAt) {
    VersionData data{entryAt, Le(image, entryAt, 4), Le(image, entryAt + 4, 4), 0};
    data.fileAt = layout.FileOffset(data.rva, data.size);
    return data;
}

}  // namespace

std::optional<VersionNumbers> ReadPeFileVersion(std::string_view image) {
    try {
        const PeLayout layout = ReadLayout(image);
        const ResourceMap map = TreeWalk(image, layout).Walk();
        if (map.versionEntries.empty()) return std::nullopt;
        const VersionData data = DataOf(image, layout, map.versionEntries.front());
        const VersionNode root = ParseBlock(image.substr(data.fileAt, data.size));
        return VersionNumbers{Le(root.value, 8, 4), Le(root.value, 12, 4)};
    } catch (const PeVersionError&) {
        return std::nullopt;
    }
}

void WritePeVersion(std::string& image, const VersionNumbers& version) {
    const ResourceMap map = TreeWalk(image, ReadLayout(image)).Walk();
    if (map.versionEntries.empty()) Refuse("the program has no version resource");
    for (const std::size_t entryAt : map.versionEntries) {
        const PeLayout layout = ReadLayout(image);  // as the block before this one left it
        const VersionData data = DataOf(image, layout, entryAt);
        const std::string block = RewrittenBlock(std::string_view(image).substr(data.fileAt, data.size), version);
        // Room: the block's own bytes, then zero bytes up to the next resource
        // structure or as far as the section can grow without taking another
        // page: the rest of its bytes in the file.
        const Section& section = *layout.SectionOf(data.rva, data.size);
        std::uint32_t roomEnd = section.rva + section.growTo;
        for (const std::uint32_t start : map.starts)
            if (start >= data.rva + data.size && start < roomEnd) roomEnd = start;
        std::uint32_t room = data.size;
        while (room < roomEnd - data.rva && image[data.fileAt + room] == '\0') ++room;
        if (block.size() > room)
            Refuse("the version resource needs " + std::to_string(block.size()) + " bytes for " +
                   FormatVersionText(version) + " and has room for " + std::to_string(room));
        std::fill(image.begin() + static_cast<std::ptrdiff_t>(data.fileAt),
                  image.begin() + static_cast<std::ptrdiff_t>(data.fileAt + std::max<std::size_t>(room, data.size)),
                  '\0');
        image.replace(data.fileAt, block.size(), block);
        PutLe(image, data.entryAt + 4, static_cast<std::uint32_t>(block.size()), 4);
        // A block that grew past the section's mapped bytes takes them along,
        // and the resource directory's extent with them.
        const std::uint32_t end = data.rva + static_cast<std::uint32_t>(block.size());
        if (end > section.rva + section.size) PutLe(image, section.headerAt + 8, end - section.rva, 4);
        const std::uint32_t directoryEnd = layout.resourceRva + Le(image, layout.resourceDirectoryAt + 4, 4);
        if (end > directoryEnd) PutLe(image, layout.resourceDirectoryAt + 4, end - layout.resourceRva, 4);
    }
}

}  // namespace vx
