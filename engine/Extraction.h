#pragma once
// Writing the package's files into the install folder, over the narrow
// interfaces of the host window and the file system.
#include <memory>

#include "base/ByteSource.h"
#include "engine/FileSink.h"
#include "engine/InstallHost.h"

namespace vx {

// Inside the install folder: the files of a run in progress, under temporary
// names, on the same volume as their targets.
inline constexpr char kStagingFolderName[] = "~VEvored.staging";
// Inside the install folder from the moment files start to be replaced until
// the whole install run has completed: the installed copy is not current
// while it is there, so a run ended part-way is done again by the next one.
inline constexpr char kPendingMarkName[] = "Install.pending";

// The player's settings files (config.ini, login.ini at the top), compared
// as Windows compares names: an existing copy survives a reinstall.
bool IsKeptSettingsFile(const std::string& name);

// The payload inflated into the staging folder, proven by the stream's
// checksum, every temporary on the disk; nothing replaced yet. Destroyed
// uncommitted (a cancel, an error before the commit), it removes the
// temporaries and an install folder it made.
class StagedPayload {
public:
    struct State;
    explicit StagedPayload(std::unique_ptr<State> state);
    ~StagedPayload();
    StagedPayload(const StagedPayload&) = delete;
    StagedPayload& operator=(const StagedPayload&) = delete;
    State& Parts() { return *state_; }

private:
    std::unique_ptr<State> state_;
};

// One pass over the payload stream: each entry is inflated into a temporary
// file in the staging folder of the install folder. Nothing is replaced. A
// damaged stream (PackageError), a drive that runs full (DiskFullError) or a
// read error of the setup file throws, a cancel (seen after a pump) returns
// nothing; either way the temporaries are removed. An entry that cannot be
// written is reported and left out. Temporaries left by a run that was ended
// from outside are removed first. `files` must outlive the result.
std::unique_ptr<StagedPayload> StagePayload(ByteSource& source, InstallHost& host, FileSink& files);

// Pumps once more: a cancel there replaces nothing (false). Then readies
// every target (read-only ones made writable; FileInUseError for one another
// program holds open, with nothing replaced), replaces the targets with the
// staged files under the pending mark (the main program last) and writes
// Install.log; it does not pump meanwhile. An entry that still cannot be
// moved into place is reported and skipped.
bool CommitPayload(StagedPayload& payload, InstallHost& host);

// Both, unless the staging was cancelled.
void ExtractPayload(ByteSource& source, InstallHost& host, FileSink& files);

// Ends the pending state of the install folder: the run over it completed
// (every step, not only the files).
void MarkInstallComplete(InstallHost& host, FileSink& files);

}  // namespace vx
