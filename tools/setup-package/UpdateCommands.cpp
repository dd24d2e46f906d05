#include "tools/setup-package/UpdateCommands.h"

#include <cstring>
#include <fstream>

#include "base/PackageError.h"
#include "engine/package/DeltaDecoder.h"
#include "engine/package/PackageLayout.h"
#include "engine/package/PayloadStream.h"
#include "engine/package/UpdateManifest.h"
#include "tools/setup-package/Commands.h"
#include "tools/setup-package/HostText.h"
#include "tools/setup-package/ToolErrors.h"
#include "tools/setup-package/VisibleText.h"

namespace vx::tool {

namespace fs = std::filesystem;

namespace {

constexpr const char* kKindText[] = {"whole", "delta", "keep", "remove"};

struct Update {
    PackageLocation location;
    UpdateManifest manifest;
};

Update ReadUpdate(ByteSource& source) {
    Update update;
    update.location = LocatePackage(source);
    std::string text(update.location.manifestLength, '\0');
    source.ReadAt(update.location.start, text.data(), text.size());
    update.manifest = ParseUpdateManifest(text, ReadPayloadSize(source, update.location));
    return update;
}

template <typename Work>
void Guarded(const fs::path& setup, Work work) {
    try {
        work();
    } catch (const PackageError& error) {
        throw CommandFailed(Display(setup) + ": " + error.what());
    }
}

// The entry's file below `folder` ("\" between folders).
fs::path EntryFile(const fs::path& folder, const std::string& name) {
    fs::path path = folder;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= name.size(); ++i)
        if (i == name.size() || name[i] == '\\') {
            path /= Cp936ToPath(name.substr(start, i - start));
            start = i + 1;
        }
    return path;
}

Sha256Digest HashOfFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> buffer(1 << 20);
    Sha256 hash;
    while (in) {
        in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        hash.Add(buffer.data(), static_cast<std::size_t>(in.gcount()));
    }
    return hash.Finish();
}

}  // namespace

bool IsUpdateSetup(const fs::path& setup) {
    try {
        StdioByteSource source(setup);
        const PackageLocation location = LocatePackage(source);
        std::string head(std::min<std::uint32_t>(location.manifestLength, 16), '\0');
        source.ReadAt(location.start, head.data(), head.size());
        return IsUpdateManifest(head);
    } catch (const PackageError&) {
        return false;
    }
}

void ListUpdate(const fs::path& setup, std::ostream& out) {
    Guarded(setup, [&] {
        StdioByteSource source(setup);
        const Update update = ReadUpdate(source);
        out << "update from release " << update.manifest.fromRelease << " to " << update.manifest.toRelease << "\n";
        out << "files: " << update.manifest.entries.size() << "\n";
        for (const UpdateEntry& entry : update.manifest.entries) {
            char size[32];
            std::snprintf(size, sizeof size, "%10u", static_cast<unsigned>(entry.size));
            out << size << "  " << kKindText[static_cast<int>(entry.kind)] << "\t" << DisplayCp936(entry.name) << "\n";
        }
    });
}

void VerifyUpdate(const fs::path& setup, std::ostream& out) {
    Guarded(setup, [&] {
        StdioByteSource source(setup);
        const Update update = ReadUpdate(source);
        // Each delta's header must announce its entry's new file; the stream
        // as a whole is proven by its checksum.
        PayloadStream stream(source, update.location);
        for (const UpdateEntry& entry : update.manifest.entries) {
            std::string head;
            stream.Take(entry.size, [&](const std::uint8_t* data, std::size_t length) {
                if (head.size() < kDeltaHeaderSize)
                    head.append(reinterpret_cast<const char*>(data), std::min(length, kDeltaHeaderSize - head.size()));
            });
            if (entry.kind != UpdateKind::Delta) continue;
            if (std::memcmp(head.data(), kDeltaMagic, sizeof kDeltaMagic) != 0 ||
                std::memcmp(head.data() + 56, entry.newHash.data(), 32) != 0 ||
                std::memcmp(head.data() + 24, entry.baseHash->data(), 32) != 0)
                throw PackageError(PackageFault::BadStream, "the delta of " + entry.name + " is not its entry's");
        }
        stream.Finish();
        out << "ok: update from release " << update.manifest.fromRelease << " to " << update.manifest.toRelease << ", "
            << CountOf(update.manifest.entries.size(), "file", "files") << ", " << update.location.PayloadLength() - 4
            << " compressed bytes\n";
    });
}

void ExtractUpdate(const fs::path& updateSetup, const fs::path& base, const fs::path& folder, bool force,
                   std::ostream& out) {
    if (IsUpdateSetup(base)) throw CommandFailed(Display(base) + ": --base must be a full setup, not an update");
    ExtractPackage(base, folder, force, out);
    Guarded(updateSetup, [&] {
        StdioByteSource source(updateSetup);
        const Update update = ReadUpdate(source);
        // Nothing is written before every file the update starts from is
        // proven the base's (or already the new one).
        std::vector<bool> alreadyNew;
        for (const UpdateEntry& entry : update.manifest.entries) {
            alreadyNew.push_back(false);
            if (!entry.baseHash) continue;
            const fs::path path = EntryFile(folder, entry.name);
            const Sha256Digest found = fs::is_regular_file(path) ? HashOfFile(path) : Sha256Digest{};
            alreadyNew.back() = found == entry.newHash;
            if (found != *entry.baseHash && found != entry.newHash)
                throw CommandFailed(Display(base) + ": not the release this update starts from: " +
                                    DisplayCp936(entry.name) + " differs");
        }
        PayloadStream stream(source, update.location);
        for (std::size_t i = 0; i < update.manifest.entries.size(); ++i) {
            const UpdateEntry& entry = update.manifest.entries[i];
            if (alreadyNew[i]) {
                stream.Take(entry.size, {});
                continue;
            }
            const fs::path path = EntryFile(folder, entry.name);
            fs::path made = path;
            made += ".update-new";
            if (entry.kind == UpdateKind::Remove) {
                fs::remove(path);
            } else if (entry.kind == UpdateKind::Whole) {
                fs::create_directories(path.parent_path());
                std::ofstream file(made, std::ios::binary | std::ios::trunc);
                stream.Take(entry.size, [&](const std::uint8_t* data, std::size_t length) {
                    file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(length));
                });
                file.close();
                if (!file) throw CommandFailed(Display(made) + ": cannot write");
                fs::rename(made, path);
            } else if (entry.kind == UpdateKind::Delta) {
                std::ofstream file(made, std::ios::binary | std::ios::trunc);
                {
                    StdioByteSource old(path);
                    ApplyDelta(old, entry.size, PullFrom(stream), [&](const std::uint8_t* data, std::size_t length) {
                        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(length));
                    });
                }
                file.close();
                if (!file) throw CommandFailed(Display(made) + ": cannot write");
                fs::rename(made, path);
            }
        }
        stream.Finish();
        out << "applied the update from release " << update.manifest.fromRelease << " to "
            << update.manifest.toRelease << " in " << Display(folder) << "\n";
    });
}

}  // namespace vx::tool
