#include "tools/setup-package/UpdatePlan.h"

#include <zlib.h>

#include <fstream>
#include <map>

#include "base/PackageError.h"
#include "engine/package/DeltaEncoder.h"
#include "engine/package/PackageReader.h"
#include "engine/package/WindowsNames.h"
#include "tools/setup-package/HostText.h"
#include "tools/setup-package/Interrupt.h"
#include "tools/setup-package/StubRelease.h"
#include "tools/setup-package/ToolErrors.h"
#include "tools/setup-package/VisibleText.h"

namespace vx::tool {

namespace fs = std::filesystem;

namespace {

// Kept from the player's copy whatever either release holds, as a full
// install keeps them: never checked, never removed.
bool IsSettingsFile(const std::string& name) {
    return SameWindowsName(name, "config.ini") || SameWindowsName(name, "login.ini");
}

std::string ReadFile(const PackageInput& file) {
    if (const auto* bytes = std::get_if<std::string>(&file.content)) return *bytes;
    const auto& path = std::get<fs::path>(file.content);
    std::ifstream in(path, std::ios::binary);
    std::string bytes(static_cast<std::size_t>(file.size), '\0');
    if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size())) || in.peek() != EOF)
        throw CommandFailed(Display(path) + ": cannot read it, or it changed while the update was made");
    return bytes;
}

// The SHA-256 of a file read in pieces: files over the delta's limit are
// never held whole.
Sha256Digest HashOf(const PackageInput& file) {
    if (const auto* bytes = std::get_if<std::string>(&file.content)) return Sha256Of(*bytes);
    const auto& path = std::get<fs::path>(file.content);
    std::ifstream in(path, std::ios::binary);
    std::vector<char> buffer(1 << 20);
    Sha256 hash;
    std::uint64_t total = 0;
    while (in) {
        in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        hash.Add(buffer.data(), static_cast<std::size_t>(in.gcount()));
        total += static_cast<std::uint64_t>(in.gcount());
    }
    if (in.bad() || total != file.size)
        throw CommandFailed(Display(path) + ": cannot read it, or it changed while the update was made");
    return hash.Finish();
}

// What the whole file costs in the payload.
std::uint64_t DeflatedSize(const std::string& bytes, int level) {
    z_stream stream{};
    deflateInit(&stream, level);
    std::vector<unsigned char> out(1 << 16);
    std::uint64_t total = 0;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    int result = Z_OK;
    while (result != Z_STREAM_END) {
        stream.next_out = out.data();
        stream.avail_out = static_cast<uInt>(out.size());
        result = deflate(&stream, Z_FINISH);
        total += out.size() - stream.avail_out;
    }
    deflateEnd(&stream);
    return total;
}

// A release as the update's manifest writes it: "a.b.c.d", "0" for none.
std::string Dotted(const std::optional<VersionNumbers>& version) {
    return version ? DottedVersionText(*version) : "0";
}

bool IsMainProgram(const std::string& name) { return SameWindowsName(name, "VazErevor.exe"); }

}  // namespace

UpdatePlan PlanUpdate(const fs::path& baseSetup, const std::vector<PackageInput>& files, int level,
                      const VersionNumbers& release) {
    UpdatePlan plan;
    std::map<std::u16string, std::size_t> byName;
    for (std::size_t i = 0; i < files.size(); ++i) byName.emplace(WindowsNameKey(files[i].name), i);
    // Per new file: its entry, decided when the base's file of that name
    // streams past (or, for a new file, after the base).
    std::vector<std::optional<UpdateEntry>> decided(files.size());
    std::vector<std::string> deltas(files.size());
    std::vector<UpdateEntry> removals;
    // The releases the two setups say they install (their version resources).
    plan.manifest.toRelease = Dotted(release);

    try {
        StdioByteSource source(baseSetup);
        PackageReader reader(source);
        PackageContents base;
        try {
            base = reader.ReadManifest();
        } catch (const PackageError& error) {
            throw CommandFailed(Display(baseSetup) + ": --base must be a full setup of this product (" + error.what() + ")");
        }
        plan.manifest.fromRelease = Dotted(ReleaseOfSetup(baseSetup, base.location.start));
        PayloadStream stream(source, base.location);
        for (const ManifestEntry& old : base.entries) {
            ThrowIfInterrupted();
            // A file over the delta's limit is only hashed: carried whole when
            // it changed.
            const bool small = old.size <= kDeltaFileLimit;
            std::string oldBytes;
            Sha256 oldHash;
            stream.Take(old.size, [&](const std::uint8_t* data, std::size_t length) {
                if (small) oldBytes.append(reinterpret_cast<const char*>(data), length);
                else oldHash.Add(data, length);
            });
            const auto found = byName.find(WindowsNameKey(old.name));
            if (found == byName.end()) {
                if (IsSettingsFile(old.name)) continue;
                UpdateEntry removal;
                removal.name = old.name;
                removal.kind = UpdateKind::Remove;
                removals.push_back(std::move(removal));
                continue;
            }
            const std::size_t i = found->second;
            const PackageInput& file = files[i];
            if (IsSettingsFile(file.name)) continue;  // carried whole below
            const bool both = small && file.size <= kDeltaFileLimit;
            const std::string newBytes = both ? ReadFile(file) : std::string();
            UpdateEntry entry;
            entry.name = file.name;
            entry.stamp = file.stamp;
            entry.newSize = static_cast<std::uint32_t>(file.size);
            entry.newHash = both ? Sha256Of(newBytes) : HashOf(file);
            entry.baseHash = small ? Sha256Of(oldBytes) : oldHash.Finish();
            if (entry.newHash == *entry.baseHash && old.size == file.size) {
                entry.kind = UpdateKind::Keep;
            } else {
                entry.kind = UpdateKind::Whole;
                if (both) {
                    std::string delta = EncodeDelta(oldBytes, newBytes);
                    if (delta.size() < DeflatedSize(newBytes, level)) {
                        entry.kind = UpdateKind::Delta;
                        entry.size = static_cast<std::uint32_t>(delta.size());
                        deltas[i] = std::move(delta);
                    }
                }
                if (entry.kind == UpdateKind::Whole) entry.size = entry.newSize;
            }
            decided[i] = std::move(entry);
        }
        stream.Finish();
    } catch (const PackageError& error) {
        throw CommandFailed(Display(baseSetup) + ": " + error.what());
    }

    for (std::size_t i = 0; i < files.size(); ++i) {
        const PackageInput& file = files[i];
        if (!decided[i]) {  // new, or a settings file: whole, with nothing to check
            UpdateEntry entry;
            entry.name = file.name;
            entry.kind = UpdateKind::Whole;
            entry.stamp = file.stamp;
            entry.size = entry.newSize = static_cast<std::uint32_t>(file.size);
            entry.newHash = HashOf(file);
            decided[i] = std::move(entry);
        }
        UpdateEntry& entry = *decided[i];
        if (entry.kind == UpdateKind::Keep) ++plan.kept;
        if (entry.kind == UpdateKind::Whole) {
            ++plan.whole;
            plan.pieces.push_back(file);
        }
        if (entry.kind == UpdateKind::Delta) {
            ++plan.deltas;
            PackageInput piece = file;
            piece.size = deltas[i].size();
            piece.content = std::move(deltas[i]);
            plan.pieces.push_back(std::move(piece));
        }
        plan.manifest.entries.push_back(std::move(entry));
    }
    plan.removed = removals.size();
    for (UpdateEntry& removal : removals) plan.manifest.entries.push_back(std::move(removal));
    return plan;
}

}  // namespace vx::tool
