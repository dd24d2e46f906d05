#include "engine/UpdateStaging.h"

#include <vector>

#include "base/PackageError.h"
#include "base/Sha256.h"
#include "engine/Staging.h"
#include "engine/package/DeltaDecoder.h"
#include "engine/package/PackageFiles.h"
#include "engine/package/PayloadStream.h"
#include "engine/package/Progress.h"

namespace vx {

namespace {

constexpr std::size_t kHashPiece = 1u << 20;

// An installed file read as a delta's base: a failed read is the installed
// file's fault, never taken for a damaged setup file.
class InstalledFile final : public ByteSource {
public:
    InstalledFile(std::unique_ptr<ByteSource> file, std::string name) : file_(std::move(file)), name_(std::move(name)) {}
    std::uint64_t Size() const override { return file_->Size(); }
    void ReadAt(std::uint64_t offset, void* buffer, std::size_t length) override {
        try {
            file_->ReadAt(offset, buffer, length);
        } catch (const PackageError& error) {
            throw std::runtime_error("the installed file " + name_ + " cannot be read (" + error.what() + ")");
        }
    }

private:
    std::unique_ptr<ByteSource> file_;
    std::string name_;
};

// The SHA-256 of a whole file, pumping the window between pieces; none when
// the run was cancelled meanwhile.
std::optional<Sha256Digest> HashOf(ByteSource& file, InstallHost& host, Pacer& pacer) {
    Sha256 hash;
    std::vector<std::uint8_t> piece(kHashPiece);
    for (std::uint64_t at = 0, size = file.Size(); at < size;) {
        const std::size_t length = static_cast<std::size_t>(std::min<std::uint64_t>(kHashPiece, size - at));
        file.ReadAt(at, piece.data(), length);
        hash.Add(piece.data(), length);
        at += length;
        if (pacer.Tick() && host.Cancelled()) return std::nullopt;
    }
    return hash.Finish();
}

// Which of the update's files are already the new release's (a rerun after
// a kill), after proving that every file it starts from is the base's or
// the new one. Throws NotTheBaseError for the first that is neither. None
// when the run was cancelled.
std::optional<std::vector<bool>> ProveInstalledCopy(const UpdateManifest& update, const std::string& folder,
                                                    InstallHost& host, FileSink& files) {
    host.StepNote("prove the installed copy");
    Pacer pacer(host);
    std::vector<bool> alreadyNew(update.entries.size(), false);
    for (std::size_t i = 0; i < update.entries.size(); ++i) {
        const UpdateEntry& entry = update.entries[i];
        if (!entry.baseHash) continue;
        // One a program holds is in use, not changed: FileInUseError.
        const std::unique_ptr<ByteSource> file = files.OpenForReading(folder + "\\" + entry.name);
        if (!file) throw NotTheBaseError(entry.name, "missing");
        std::optional<Sha256Digest> found;
        try {
            found = HashOf(*file, host, pacer);
        } catch (const PackageError& error) {
            throw NotTheBaseError(entry.name, std::string("cannot be read (") + error.what() + ")");
        }
        if (!found) return std::nullopt;
        if (*found == entry.newHash) {
            alreadyNew[i] = true;
        } else if (*found != *entry.baseHash) {
            throw NotTheBaseError(entry.name, "not the file of release " + update.fromRelease + " (changed since)");
        }
    }
    return alreadyNew;
}

// Hands on a whole file's bytes from the stream, hashing them on the way;
// throws when they are not the file the update names.
void TakeWhole(PayloadStream& stream, const UpdateEntry& entry, const BytesSink& sink) {
    Sha256 hash;
    stream.Take(entry.size, [&](const std::uint8_t* data, std::size_t length) {
        hash.Add(data, length);
        sink(data, length);
    });
    if (hash.Finish() != entry.newHash)
        throw PackageError(PackageFault::BadStream, entry.name + " is not the file the update names");
}

// A delta proves what it makes against its own header: that header must name
// the entry's files, or a delta of other files would install a wrong one.
void TakeDelta(PayloadStream& stream, const UpdateEntry& entry, ByteSource& base, const BytesSink& sink) {
    const DeltaHeader header = ApplyDelta(base, entry.size, PullFrom(stream), sink);
    if (header.newHash != entry.newHash || header.baseHash != *entry.baseHash)
        throw DeltaError("the delta of " + entry.name + " is not its entry's");
}

}  // namespace

std::unique_ptr<StagedPayload> StageUpdate(ByteSource& source, InstallHost& host, FileSink& files) {
    PackageFiles package = ReadPackageFiles(source);
    if (!package.update) throw PackageError(PackageFault::BadManifest, "not an update setup");
    const UpdateManifest& update = *package.update;
    host.Pump();
    if (host.Cancelled()) return nullptr;
    const std::string folder = host.InstallFolder();
    if (folder.empty()) throw std::runtime_error("Cannot create directory \"\"");

    // Nothing is written before the installed copy is proven.
    const auto alreadyNew = ProveInstalledCopy(update, folder, host, files);
    if (!alreadyNew) return nullptr;

    host.StepNote("inflate");
    host.Pump();
    if (host.Cancelled()) return nullptr;
    PackageContents contents;
    contents.location = package.location;
    contents.entries = package.installed;
    auto state = std::make_unique<StagedPayload::State>(std::move(contents), folder, files);
    Pacer pacer(host);
    PayloadStream stream(source, state->contents.location, [&pacer] { pacer.Tick(); });
    const std::size_t count = update.entries.size();
    std::size_t installed = 0;  // the entry's place among the files the update leaves
    try {
        for (std::size_t i = 0; i < count; ++i) {
            const UpdateEntry& entry = update.entries[i];
            host.SetProgress(ProgressPercent(i, count));
            // Note, pump, check, write: as a whole install's entries.
            host.StepNote("entry " + std::to_string(i + 1) + " " + entry.name);
            host.Pump();
            if (host.Cancelled()) return nullptr;
            if (entry.kind == UpdateKind::Remove) {
                state->dropped += entry.name + "\r\n";
                continue;
            }
            const ManifestEntry& leaves = state->contents.entries[installed++];
            state->log += entry.name + "\r\n";
            const std::string path = folder + "\\" + entry.name;
            const bool keptSettings = IsKeptSettingsFile(entry.name) && files.FileExists(path);
            if (entry.kind == UpdateKind::Keep || (*alreadyNew)[i] || keptSettings) {
                stream.Take(entry.size, {});
                continue;
            }
            std::unique_ptr<InstalledFile> base;
            if (entry.kind == UpdateKind::Delta) {
                auto file = files.OpenForReading(path);
                if (!file) throw std::runtime_error("the installed file " + path + " went away during the update");
                base = std::make_unique<InstalledFile>(std::move(file), path);
            }
            const std::string temporary = state->staging.Temporary(entry.name);
            const bool written = WriteStagedFile(files, temporary, entry.newSize, entry.stamp, [&](const BytesSink& sink) {
                if (base)
                    TakeDelta(stream, entry, *base, sink);
                else
                    TakeWhole(stream, entry, sink);
            });
            state->Add(written, installed - 1, leaves, temporary, path, host);
        }
        stream.Finish();
    } catch (const PackageError& error) {
        if (error.Fault() != PackageFault::Unreadable) throw;
        ThrowSetupUnreadable(error);
    }
    return Staged(std::move(state), host);
}

}  // namespace vx
