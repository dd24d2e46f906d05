#include "engine/Extraction.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "base/AnsiText.h"
#include "base/PackageError.h"
#include "base/ProductNames.h"
#include "engine/DroppedFiles.h"
#include "engine/Staging.h"
#include "engine/package/PackageReader.h"
#include "engine/package/PayloadStream.h"
#include "engine/package/Progress.h"
#include "engine/package/WindowsNames.h"

namespace vx {

namespace {

constexpr char kInstallLog[] = "\\Install.log";

// Writes one entry from the stream. The entry's bytes are always taken from
// the stream, so the next entry starts at its own offset whatever fails; a
// fault of the stream itself is not the entry's and propagates, and so does
// a drive that runs full: that stops the run.
bool WriteEntry(PayloadStream& stream, FileSink& files, const std::string& path, const ManifestEntry& entry) {
    return WriteStagedFile(files, path, entry.size, entry.stamp,
                           [&](const BytesSink& sink) { stream.Take(entry.size, sink); });
}

// The main program decides whether a copy counts as current: it goes last.
bool IsMainProgram(const std::string& name) { return SameAsciiNoCase(name, kMainProgram + 1); }

// The folders above an entry, outermost first: "a\\b\\c.txt" gives "a" and
// "a\\b". Double-byte characters are kept whole.
std::vector<std::string> FoldersAbove(const std::string& name) {
    std::vector<std::string> folders;
    for (std::size_t i = 0; i < name.size(); i += CharLength(name, i))
        if (name[i] == '\\') folders.push_back(name.substr(0, i));
    return folders;
}

// True when `name` lies inside `folderKey` (a WindowsNameKey of a folder).
bool IsInside(const std::string& name, const std::u16string& folderKey) {
    const std::u16string key = WindowsNameKey(name);
    return key.size() > folderKey.size() && key.compare(0, folderKey.size(), folderKey) == 0 &&
           key[folderKey.size()] == u'\\';
}

// Moves a folder of the package that the install folder lacks into place
// whole, in one step, the first time an entry inside it comes up, and
// remembers each folder by its Windows name: there already, or moved whole.
class WholeFolderMoves {
public:
    WholeFolderMoves(const std::vector<StagedEntry>& staged, const std::string& staging, const std::string& folder,
                     FileSink& files, InstallHost& host, std::size_t& moves)
        : staged_(staged), staging_(staging), folder_(folder), files_(files), host_(host), moves_(moves) {}

    // True when entry `k` is in place with a folder moved whole.
    bool Placed(std::size_t k) {
        for (const std::string& above : FoldersAbove(staged_[k].entry->name)) {
            const std::u16string key = WindowsNameKey(above);
            auto place = places_.find(key);
            if (place == places_.end()) place = places_.emplace(key, Settle(k, above, key)).first;
            if (place->second == Place::Moved) return true;
        }
        return false;
    }

private:
    enum class Place { There, Moved };

    // A folder met for the first time, at entry `k`: the entries from there on
    // that lie inside it move with it.
    Place Settle(std::size_t k, const std::string& above, const std::u16string& key) {
        const std::string target = folder_ + "\\" + above;
        if (files_.FolderExists(target)) return Place::There;
        std::vector<std::string> inside;
        for (std::size_t j = k; j < staged_.size(); ++j)
            if (IsInside(staged_[j].entry->name, key)) inside.push_back(staged_[j].target);
        host_.StepNote("commit " + std::to_string(++moves_) + " " + above + "\\");
        return files_.MoveFolderIntoPlace(staging_ + "\\" + above, target, inside) ? Place::Moved : Place::There;
    }

    const std::vector<StagedEntry>& staged_;
    const std::string &staging_, &folder_;
    FileSink& files_;
    InstallHost& host_;
    std::size_t& moves_;
    std::map<std::u16string, Place> places_;
};

// Everything that can make a replacement fail is found before the first
// one: each target that is there is made writable and proven free. A folder
// that is not there holds no target (asked once per folder).
void ReadyTargets(const std::vector<StagedEntry>& staged, FileSink& files) {
    std::map<std::string, bool> folderThere;
    for (const StagedEntry& e : staged) {
        const std::string folder = FolderPart(e.target);
        auto there = folderThere.find(folder);
        if (there == folderThere.end()) there = folderThere.emplace(folder, files.FolderExists(folder)).first;
        if (there->second) files.MakeReplaceable(e.target);
    }
}

// Replaces the targets with the proven temporaries, the main program last,
// under the pending mark; then writes Install.log. A folder the install
// folder does not have yet is moved into place whole (a fresh install is a
// handful of moves, not one per file); the rest move file by file.
void Commit(StagedPayload::State& state, InstallHost& host) {
    std::vector<StagedEntry>& staged = state.staged;
    FileSink& files = state.files;
    const std::string& folder = state.folder;
    ReadyTargets(staged, files);
    std::stable_partition(staged.begin(), staged.end(),
                          [](const StagedEntry& e) { return !IsMainProgram(e.entry->name); });
    // On the disk (the staged files already are) before the first rename.
    files.WriteWholeFile(folder + "\\" + kPendingMarkName, "");
    std::size_t moves = 0;
    WholeFolderMoves wholeFolders(staged, state.staging.Folder(), folder, files, host, moves);
    FolderMaker entryFolders(files);
    for (std::size_t k = 0; k < staged.size(); ++k) {
        if (wholeFolders.Placed(k)) continue;
        const StagedEntry& e = staged[k];
        host.StepNote("commit " + std::to_string(++moves) + " " + e.entry->name);
        try {
            entryFolders.Make(FolderPart(e.target));
            files.MoveIntoPlace(e.temporary, e.target);
        } catch (const std::exception&) {
            files.RemoveFile(e.temporary);
            ReportFailedEntry(host, e.target);
        }
    }
    // The earlier release's files that this one dropped go before the new
    // log replaces the earlier one: a run ended in between still has them
    // listed, and its rerun removes what is left.
    // An earlier log cut short of its last line break keeps its last name.
    const std::string earlierLog = files.ReadSmallFile(folder + kInstallLog) + "\r\n" + state.dropped;
    RemoveDroppedFiles(files, folder, DroppedFiles(earlierLog, state.contents.entries));
    host.StepNote("install log");
    files.WriteWholeFile(folder + kInstallLog, state.log);
    state.staging.Committed();
}

}  // namespace

bool IsKeptSettingsFile(const std::string& name) {
    return SameWindowsName(name, "config.ini") || SameWindowsName(name, "login.ini");
}

StagedPayload::StagedPayload(std::unique_ptr<State> state) : state_(std::move(state)) {}
StagedPayload::~StagedPayload() = default;

std::unique_ptr<StagedPayload> StagePayload(ByteSource& source, InstallHost& host, FileSink& files) {
    PackageReader reader(source);
    // The manifest is read and checked (names, sizes) before anything else.
    PackageContents contents = reader.ReadManifest();
    host.Pump();
    if (host.Cancelled()) return nullptr;

    const std::string folder = host.InstallFolder();
    if (folder.empty()) throw std::runtime_error("Cannot create directory \"\"");
    // Tests that stop the program at "inflate" rely on the pump right after
    // it: a stop there writes nothing at all.
    host.StepNote("inflate");
    host.Pump();
    if (host.Cancelled()) return nullptr;
    auto state = std::make_unique<StagedPayload::State>(std::move(contents), folder, files);
    Pacer pacer(host);
    PayloadStream stream(source, state->contents.location, [&pacer] { pacer.Tick(); });
    const std::vector<ManifestEntry>& entries = state->contents.entries;
    const std::size_t count = entries.size();
    try {
        for (std::size_t i = 0; i < count; ++i) {
            const ManifestEntry& entry = entries[i];
            if (host.Cancelled()) return nullptr;
            host.SetProgress(ProgressPercent(i, count));
            // A stop takes effect at the pump right after it: one made at the
            // note "entry i" ends the run before entry i is written. Tests that
            // stop the program at these notes rely on the order note, pump,
            // check, write.
            host.StepNote("entry " + std::to_string(i + 1) + " " + entry.name);
            host.Pump();
            if (host.Cancelled()) return nullptr;

            state->log += entry.name + "\r\n";
            const std::string path = folder + "\\" + entry.name;
            if (IsKeptSettingsFile(entry.name) && files.FileExists(path)) {
                stream.Take(entry.size, {});
                continue;
            }
            const std::string temporary = state->staging.Temporary(entry.name);
            state->Add(WriteEntry(stream, files, temporary, entry), i, entry, temporary, path, host);
        }
        // Nothing has been replaced yet: a damaged stream ends the run here.
        stream.Finish();
    } catch (const PackageError& error) {
        if (error.Fault() != PackageFault::Unreadable) throw;
        ThrowSetupUnreadable(error);
    }
    return Staged(std::move(state), host);
}

bool CommitPayload(StagedPayload& payload, InstallHost& host) {
    // The last chance to cancel: a click that waited while the last files
    // were flushed still cancels, with nothing replaced. From here on the
    // queue is not pumped until the run is over (see ShowFinishPage).
    host.StepNote("replace");
    host.Pump();
    if (host.Cancelled()) return false;
    host.BeyondCancel();
    StagedPayload::State& state = payload.Parts();
    Commit(state, host);
    return true;
}

void ExtractPayload(ByteSource& source, InstallHost& host, FileSink& files) {
    const auto payload = StagePayload(source, host, files);
    // A cancel while the last entry was written still keeps what was there.
    if (payload && !host.Cancelled()) CommitPayload(*payload, host);
}

void MarkInstallComplete(InstallHost& host, FileSink& files) {
    host.StepNote("complete");
    files.RemoveFile(host.InstallFolder() + "\\" + kPendingMarkName);
}

}  // namespace vx
