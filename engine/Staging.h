#pragma once
// What every staged run shares, whether it installs a whole package or an
// update: the staging folder, writing one staged file, the window's pacing
// and the staged state that the commit consumes.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Extraction.h"
#include "engine/FileSink.h"
#include "engine/InstallHost.h"
#include "engine/package/PackageReader.h"
#include "engine/package/PayloadStream.h"

namespace vx {

// Creates a folder unless it was the last one created: consecutive entries
// mostly share their folder, so the file system is asked once.
class FolderMaker {
public:
    explicit FolderMaker(FileSink& files) : files_(files) {}
    void Make(const std::string& folder);

private:
    FileSink& files_;
    std::string last_;
    bool made_ = false;
};

// Keeps the window answering during long work: a pump at least every 50 ms.
class Pacer {
public:
    explicit Pacer(InstallHost& host) : host_(host), last_(host.Milliseconds()) {}
    // True when it pumped.
    bool Tick();

private:
    InstallHost& host_;
    unsigned long long last_;
};

// The staging folder of one run: each entry's temporary under the entry's
// own name, in the entry's own folders, so that a folder the install folder
// lacks can later be moved into place whole. Until Commit, leaving the scope
// (cancel, damaged stream, full drive) removes every temporary, the staging
// folder and an install folder this run created, if empty.
class Staging {
public:
    Staging(FileSink& files, const std::string& installFolder);
    ~Staging();
    Staging(const Staging&) = delete;
    Staging& operator=(const Staging&) = delete;

    const std::string& Folder() const { return folder_; }
    // Where an entry is written until the run is proven; its folder exists.
    std::string Temporary(const std::string& entryName);
    // Every temporary was moved into place or removed.
    void Committed() { committed_ = true; }

private:
    FileSink& files_;
    std::string installFolder_, folder_;
    bool newInstallFolder_;
    FolderMaker folders_;
    bool committed_ = false;
};

// An entry written to its temporary, waiting for the run to be proven.
struct StagedEntry {
    std::size_t index;
    const ManifestEntry* entry;
    std::string temporary, target;
};

// What staging left for the commit: the entries the staged ones point into
// (every file the install leaves, in the order Install.log lists them), the
// staging folder (removed with this state unless committed), the staged
// entries and the text of Install.log.
struct StagedPayload::State {
    PackageContents contents;
    std::string folder;
    FileSink& files;
    Staging staging;
    std::vector<StagedEntry> staged;
    std::string log;
    // The files an update says its release drops, as Install.log lines: they
    // go even when the installed Install.log does not list them.
    std::string dropped;
    State(PackageContents c, const std::string& f, FileSink& sink)
        : contents(std::move(c)), folder(f), files(sink), staging(sink, f) {}
    // Keeps a written temporary for the commit; one that could not be
    // written is removed (never a part-written file) and reported.
    void Add(bool written, std::size_t index, const ManifestEntry& entry, const std::string& temporary,
             const std::string& target, InstallHost& host);
};

// The staging done: every temporary durable on the disk before the first is
// moved into place (those that could not be made so are dropped).
std::unique_ptr<StagedPayload> Staged(std::unique_ptr<StagedPayload::State> state, InstallHost& host);

// Writes one staged file of `size` bytes from `produce`, which hands every
// byte to the sink it is given. `produce` is called even when the file
// cannot be created (a stream then stays in step); what `produce` throws
// itself (a damaged stream or delta) propagates, and so does a drive that
// runs full. False when the file could not be written; the caller removes
// it. A file without a time stamp is not written.
bool WriteStagedFile(FileSink& files, const std::string& path, std::uint64_t size,
                     std::optional<std::uint32_t> stamp, const std::function<void(const BytesSink&)>& produce);

// Tells the window and the debugger that the entry's file was not written.
void ReportFailedEntry(InstallHost& host, const std::string& path);

// Entries whose temporaries could not be made durable are not installed; a
// drive that ran full stops the run, with nothing replaced.
void DropUnfinished(std::vector<StagedEntry>& staged, const std::vector<FailedWrite>& failed, InstallHost& host,
                    FileSink& files);

// A read error of the setup file met after the package was proven readable
// (a network share that dropped) is a failed run, not a damaged package.
[[noreturn]] void ThrowSetupUnreadable(const std::exception& error);

}  // namespace vx
