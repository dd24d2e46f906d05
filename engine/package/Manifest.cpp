#include "engine/package/Manifest.h"

#include "base/AnsiText.h"
#include "base/PackageError.h"
#include "engine/package/PackageLayout.h"
#include "engine/package/SplitFields.h"
#include "engine/package/WindowsNames.h"

namespace vx {

std::vector<std::string> SplitManifestLines(std::string_view text) {
    text = UpToZero(text);
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') continue;
        lines.emplace_back(text.substr(start, i - start));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < text.size()) lines.emplace_back(text.substr(start));
    return lines;
}

namespace {

// A component made of dots and blanks only ("." "..", "... ") is read by the
// file system as the current or parent folder, or as nothing.
bool IsDotComponent(std::string_view component) {
    return component.find_first_not_of(". ") == std::string_view::npos;
}

// A lead byte needs a trail byte (0x40..0xFE but 0x7F) after it. Windows may
// read a broken pair as two characters, and the second byte, which the check
// below steps over, would then count on its own: a ":" or a "/".
bool IsBrokenPair(std::string_view name, std::size_t i) {
    if (!IsLeadByte(static_cast<unsigned char>(name[i]))) return false;
    if (i + 1 == name.size()) return true;
    const auto trail = static_cast<unsigned char>(name[i + 1]);
    return trail < 0x40 || trail == 0x7F || trail == 0xFF;
}

}  // namespace

bool IsSafeEntryName(std::string_view name) {
    if (name.empty() || name[0] == '\\' || name[0] == '/') return false;
    std::size_t componentStart = 0;
    for (std::size_t i = 0; i <= name.size();) {
        const bool atEnd = i == name.size();
        const char c = atEnd ? '\\' : name[i];
        if (c == ':' || (!atEnd && IsBrokenPair(name, i))) return false;
        if (c == '\\' || c == '/') {
            if (IsDotComponent(name.substr(componentStart, i - componentStart))) return false;
            componentStart = i + 1;
            ++i;
            continue;
        }
        i += CharLength(name, i);
    }
    return true;
}

std::vector<ManifestEntry> ParseManifest(std::string_view text, std::uint32_t payloadSize) {
    std::vector<ManifestEntry> entries;
    std::uint64_t offset = 0;
    const auto lines = SplitManifestLines(text);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto fields = SplitFields(lines[i]);
        const std::string where = "manifest line " + std::to_string(i + 1);
        long long size = 0;
        if (fields.size() < 3 || !ParseDecimal(fields[2], kMaxLength, size))
            throw PackageError(PackageFault::BadManifest, where + " has no valid size");
        if (!IsSafeEntryName(fields[0]))
            throw PackageError(PackageFault::UnsafeName, where + " names a file outside the install folder");
        if (const std::string problem = WindowsNameProblem(fields[0]); !problem.empty())
            throw PackageError(PackageFault::UnsafeName, where + " names a file Windows cannot hold: " + problem);
        ManifestEntry entry;
        entry.name = fields[0];
        entry.size = static_cast<std::uint32_t>(size);
        entry.offset = offset;
        long long stamp = 0;
        if (fields.size() >= 4 && ParseDecimal(fields[3], kMaxLength, stamp))
            entry.stamp = static_cast<std::uint32_t>(stamp);
        offset += entry.size;
        if (offset > payloadSize)
            throw PackageError(PackageFault::SizeMismatch, where + " reaches past the end of the payload");
        entries.push_back(std::move(entry));
    }
    if (offset != payloadSize)
        throw PackageError(PackageFault::SizeMismatch, "the file sizes do not add up to the payload size");
    std::vector<std::string> names;
    for (const auto& entry : entries) names.push_back(entry.name);
    if (const auto clashes = FindNameClashes(names); !clashes.empty())
        throw PackageError(PackageFault::UnsafeName, "manifest lines " + std::to_string(clashes[0].first + 1) +
                                                         " and " + std::to_string(clashes[0].second + 1) +
                                                         " name one file on Windows");
    return entries;
}

}  // namespace vx
