#include "engine/package/UpdateManifest.h"

#include "base/AnsiText.h"
#include "base/PackageError.h"
#include "engine/package/DeltaFormat.h"
#include "engine/package/Manifest.h"
#include "engine/package/PackageLayout.h"
#include "engine/package/SplitFields.h"
#include "engine/package/WindowsNames.h"

namespace vx {

namespace {

constexpr const char* kKindNames[] = {"whole", "delta", "keep", "remove"};

std::string HashField(const std::optional<Sha256Digest>& digest) { return digest ? DigestHex(*digest) : "-"; }

[[noreturn]] void Bad(const std::string& what) { throw PackageError(PackageFault::BadManifest, what); }

std::uint32_t Number(const std::string& text, const std::string& where) {
    long long value = 0;
    if (!ParseDecimal(text, kMaxLength, value)) Bad(where + " has a field that is no number");
    return static_cast<std::uint32_t>(value);
}

std::optional<Sha256Digest> Hash(const std::string& text, const std::string& where, bool mayLack) {
    if (mayLack && text == "-") return std::nullopt;
    Sha256Digest digest;
    if (!ParseDigestHex(text, digest)) Bad(where + " has no valid SHA-256");
    return digest;
}

}  // namespace

bool IsUpdateManifest(std::string_view text) {
    const std::string_view mark = kUpdateMark;
    return text.substr(0, mark.size()) == mark && text.size() > mark.size() && text[mark.size()] == '|';
}

std::string UpdateManifestText(const UpdateManifest& manifest) {
    std::string text = std::string(kUpdateMark) + "|" + std::to_string(kUpdateFormat) + "|" + manifest.fromRelease +
                       "|" + manifest.toRelease + "\r\n";
    for (const UpdateEntry& e : manifest.entries)
        text += e.name + "|" + kKindNames[static_cast<int>(e.kind)] + "|" + std::to_string(e.size) + "|" +
                std::to_string(e.stamp) + "|" + std::to_string(e.newSize) + "|" +
                (e.kind == UpdateKind::Remove ? std::string("-") : DigestHex(e.newHash)) + "|" +
                HashField(e.baseHash) + "\r\n";
    return text;
}

UpdateManifest ParseUpdateManifest(std::string_view text, std::uint32_t payloadSize) {
    const std::vector<std::string> lines = SplitManifestLines(text);
    if (lines.empty() || !IsUpdateManifest(lines[0])) Bad("not an update's manifest");
    const auto head = SplitFields(lines[0]);
    long long format = 0;
    if (head.size() != 4 || !ParseDecimal(head[1], 9999, format)) Bad("the update's first line is damaged");
    if (format != kUpdateFormat)
        throw PackageError(PackageFault::BadManifest,
                           "this update is of a newer format (" + head[1] + "); it needs a newer setup program");
    UpdateManifest manifest{head[2], head[3], {}};
    std::uint64_t offset = 0;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::string where = "manifest line " + std::to_string(i + 1);
        const auto fields = SplitFields(lines[i]);
        if (fields.size() != 7) Bad(where + " does not have the update's seven fields");
        UpdateEntry entry;
        entry.name = fields[0];
        if (!IsSafeEntryName(entry.name)) throw PackageError(PackageFault::UnsafeName, where + " names a file outside the install folder");
        if (const std::string problem = WindowsNameProblem(entry.name); !problem.empty())
            throw PackageError(PackageFault::UnsafeName, where + " names a file Windows cannot hold: " + problem);
        int kind = 0;
        while (kind < 4 && fields[1] != kKindNames[kind]) ++kind;
        if (kind == 4) Bad(where + " has an unknown kind \"" + fields[1] + "\"; the update needs a newer setup program");
        entry.kind = static_cast<UpdateKind>(kind);
        entry.size = Number(fields[2], where);
        entry.stamp = Number(fields[3], where);
        entry.newSize = Number(fields[4], where);
        const bool removed = entry.kind == UpdateKind::Remove;
        if (!removed) entry.newHash = *Hash(fields[5], where, false);
        entry.baseHash = Hash(fields[6], where, entry.kind == UpdateKind::Whole || removed);
        const bool fits = entry.kind == UpdateKind::Whole   ? entry.size == entry.newSize
                          : entry.kind == UpdateKind::Delta ? entry.size >= kDeltaHeaderSize
                                                            : entry.size == 0;
        if (!fits) Bad(where + ": its size does not fit its kind");
        entry.offset = offset;
        offset += entry.size;
        if (offset > payloadSize) throw PackageError(PackageFault::SizeMismatch, where + " reaches past the end of the payload");
        manifest.entries.push_back(std::move(entry));
    }
    if (offset != payloadSize)
        throw PackageError(PackageFault::SizeMismatch, "the file sizes do not add up to the payload size");
    std::vector<std::string> names;
    for (const auto& entry : manifest.entries) names.push_back(entry.name);
    if (const auto clashes = FindNameClashes(names); !clashes.empty())
        throw PackageError(PackageFault::UnsafeName, "manifest lines " + std::to_string(clashes[0].first + 2) + " and " +
                                                         std::to_string(clashes[0].second + 2) + " name one file on Windows");
    return manifest;
}

}  // namespace vx
