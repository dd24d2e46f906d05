#include "engine/Extraction.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "base/AnsiText.h"
#include "base/PackageError.h"
#include "base/ProductNames.h"
#include "engine/DroppedFiles.h"
#include "engine/package/PackageReader.h"
#include "engine/package/PayloadStream.h"
#include "engine/package/Progress.h"
#include "engine/package/WindowsNames.h"

namespace vx {

namespace {

constexpr char kWriteFailed[] = "覆盖失败";
constexpr char kInstallLog[] = "\\Install.log";
constexpr char kSetupUnreadable[] = "读取安装文件时出错，安装没有完成，已安装的文件没有改动。";
constexpr unsigned long long kPumpInterval = 50;  // ms between pumps while inflating

// Creates a folder unless it was the last one created: consecutive entries
// mostly share their folder, so the file system is asked once.
class FolderMaker {
public:
    explicit FolderMaker(FileSink& files) : files_(files) {}
    void Make(const std::string& folder) {
        if (made_ && folder == last_) return;
        files_.MakeFolder(folder);
        last_ = folder;
        made_ = true;
    }

private:
    FileSink& files_;
    std::string last_;
    bool made_ = false;
};

// Keeps the window answering while the payload inflates: a pump at least
// every kPumpInterval.
class Pacer {
public:
    explicit Pacer(InstallHost& host) : host_(host), last_(host.Milliseconds()) {}
    // True when it pumped.
    bool Tick() {
        const auto now = host_.Milliseconds();
        if (now - last_ < kPumpInterval) return false;
        host_.Pump();
        last_ = host_.Milliseconds();
        return true;
    }

private:
    InstallHost& host_;
    unsigned long long last_;
};

// Removes what a folder holds, files first, then the folders deepest first.
void ClearFolder(FileSink& files, const std::string& folder) {
    const FolderContents contents = files.ContentsOf(folder);
    for (const std::string& file : contents.files) files.RemoveFile(file);
    for (const std::string& inside : contents.folders) files.RemoveEmptyFolder(inside);
}

// The staging folder of one run: each entry's temporary under the entry's
// own name, in the entry's own folders, so that a folder the install folder
// lacks can later be moved into place whole. Until Commit, leaving the scope
// (cancel, damaged stream, full drive) removes every temporary, the staging
// folder and an install folder this run created, if empty.
class Staging {
public:
    Staging(FileSink& files, const std::string& installFolder)
        : files_(files), installFolder_(installFolder), folder_(installFolder + "\\" + kStagingFolderName),
          newInstallFolder_(!files.FolderExists(installFolder)), folders_(files) {
        files_.KeepInside(installFolder_);
        files_.MakeFolder(installFolder_);
        ClearFolder(files_, folder_);  // a run ended from outside left these behind
        files_.MakeFolder(folder_);
    }
    ~Staging() {
        // A temporary still being flushed is still open: wait, then remove.
        try {
            files_.FinishWrites();
        } catch (const std::exception&) {
        }
        ClearFolder(files_, folder_);
        files_.RemoveEmptyFolder(folder_);
        if (!committed_ && newInstallFolder_) files_.RemoveEmptyFolder(installFolder_);
    }
    Staging(const Staging&) = delete;
    Staging& operator=(const Staging&) = delete;

    const std::string& Folder() const { return folder_; }
    // Where an entry is written until the run is proven; its folder exists.
    std::string Temporary(const std::string& entryName) {
        const std::string path = folder_ + "\\" + entryName;
        folders_.Make(FolderPart(path));
        return path;
    }
    // Every temporary was moved into place or removed.
    void Committed() { committed_ = true; }

private:
    FileSink& files_;
    std::string installFolder_, folder_;
    bool newInstallFolder_;
    FolderMaker folders_;
    bool committed_ = false;
};

// An entry written to its temporary, waiting for the stream to be proven.
struct StagedEntry {
    std::size_t index;
    const ManifestEntry* entry;
    std::string temporary, target;
};

// The entry's file, or none when it cannot be created; a full drive stops
// the run.
std::unique_ptr<OutputFile> CreateOrNothing(FileSink& files, const std::string& path, std::uint64_t size) {
    try {
        return files.Create(path, size);
    } catch (const DiskFullError&) {
        throw;
    } catch (const std::exception&) {
        return nullptr;
    }
}

// Writes one entry from the stream. The entry's bytes are always taken from
// the stream, so the next entry starts at its own offset whatever fails; a
// fault of the stream itself is not the entry's and propagates, and so does
// a drive that runs full: that stops the run.
bool WriteEntry(PayloadStream& stream, FileSink& files, const std::string& path, const ManifestEntry& entry) {
    // An entry without a time stamp cannot be written as the package has it.
    std::unique_ptr<OutputFile> file = entry.stamp ? CreateOrNothing(files, path, entry.size) : nullptr;
    if (!file) {
        stream.Take(entry.size, {});
        return false;
    }
    bool written = true;
    stream.Take(entry.size, [&](const std::uint8_t* data, std::size_t length) {
        if (!written) return;
        try {
            file->Write(data, length);
        } catch (const DiskFullError&) {
            throw;
        } catch (const std::exception&) {
            written = false;
        }
    });
    try {
        if (written) file->Close(*entry.stamp);
    } catch (const DiskFullError&) {
        throw;
    } catch (const std::exception&) {
        written = false;
    }
    return written;
}

void ReportFailedEntry(InstallHost& host, const std::string& path) {
    const std::string message = path + kWriteFailed;
    host.Messages().DebugOutput(message);
    host.Messages().Show(message, kSystemCaption, MessageKind::Warning);
}

// Entries whose temporaries could not be made durable are not installed; a
// drive that ran full stops the run, with nothing replaced.
void DropUnfinished(std::vector<StagedEntry>& staged, const std::vector<FailedWrite>& failed, InstallHost& host,
                    FileSink& files) {
    for (const FailedWrite& write : failed)
        if (write.diskFull) throw DiskFullError(write.error.what(), write.error.SystemText());
    for (const FailedWrite& write : failed) {
        const auto it = std::find_if(staged.begin(), staged.end(),
                                     [&](const StagedEntry& e) { return e.temporary == write.path; });
        if (it == staged.end()) continue;
        files.RemoveFile(it->temporary);
        ReportFailedEntry(host, it->target);
        staged.erase(it);
    }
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
void Commit(std::vector<StagedEntry>& staged, Staging& staging, InstallHost& host, FileSink& files,
            const std::string& folder, const std::string& log, const std::vector<ManifestEntry>& entries) {
    ReadyTargets(staged, files);
    std::stable_partition(staged.begin(), staged.end(),
                          [](const StagedEntry& e) { return !IsMainProgram(e.entry->name); });
    // On the disk (the staged files already are) before the first rename.
    files.WriteWholeFile(folder + "\\" + kPendingMarkName, "");
    std::size_t moves = 0;
    WholeFolderMoves wholeFolders(staged, staging.Folder(), folder, files, host, moves);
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
    RemoveDroppedFiles(files, folder, DroppedFiles(files.ReadSmallFile(folder + kInstallLog), entries));
    host.StepNote("install log");
    files.WriteWholeFile(folder + kInstallLog, log);
    staging.Committed();
}

}  // namespace

bool IsKeptSettingsFile(const std::string& name) {
    return SameWindowsName(name, "config.ini") || SameWindowsName(name, "login.ini");
}

// What staging left for the commit: the manifest the staged entries point
// into, the staging folder (removed with this state unless committed), the
// entries and the text of Install.log.
struct StagedPayload::State {
    PackageContents contents;
    std::string folder;
    FileSink& files;
    Staging staging;
    std::vector<StagedEntry> staged;
    std::string log;
    State(PackageContents c, const std::string& f, FileSink& sink)
        : contents(std::move(c)), folder(f), files(sink), staging(sink, f) {}
};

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
            if (WriteEntry(stream, files, temporary, entry)) {
                state->staged.push_back({i, &entry, temporary, path});
            } else {
                files.RemoveFile(temporary);  // never a part-written file
                ReportFailedEntry(host, path);
            }
        }
        // Nothing has been replaced yet: a damaged stream ends the run here.
        stream.Finish();
    } catch (const PackageError& error) {
        if (error.Fault() != PackageFault::Unreadable) throw;
        // The package was proven readable before the run: a read that fails
        // now (a network share that dropped) is a failed run, not damage.
        throw std::runtime_error(std::string(kSetupUnreadable) + "\r\n\r\n(" + error.what() + ")");
    }
    // Every temporary on the disk before the first is moved into place.
    DropUnfinished(state->staged, files.FinishWrites(), host, files);
    return std::make_unique<StagedPayload>(std::move(state));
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
    Commit(state.staged, state.staging, host, state.files, state.folder, state.log, state.contents.entries);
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
