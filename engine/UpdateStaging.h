#pragma once
// An update setup over the installed copy: every file it starts from is
// proven (its SHA-256, read from the disk) before anything is written, then
// the changed and new files are staged, each proven by its hash, for the
// same commit as a whole install (CommitPayload).
#include <memory>
#include <stdexcept>
#include <string>

#include "base/ByteSource.h"
#include "engine/Extraction.h"
#include "engine/FileSink.h"
#include "engine/InstallHost.h"

namespace vx {

// The installed copy is not the one the update starts from: nothing was
// written. `file` is the first file that is neither the base's nor the new
// release's, `why` says what it is instead ("missing", "changed", ...).
class NotTheBaseError : public std::runtime_error {
public:
    NotTheBaseError(std::string file, std::string why)
        : std::runtime_error(file + ": " + why), file_(std::move(file)), why_(std::move(why)) {}
    const std::string& File() const { return file_; }
    const std::string& Why() const { return why_; }

private:
    std::string file_, why_;
};

// Proves the installed copy in the install folder, then stages the update's
// files; nothing is replaced. A file already the new release's (a rerun
// after a kill) is not written again, nor is a settings file the player
// has. Throws before writing anything: NotTheBaseError when a file the
// update starts from is not as it expects, FileInUseError when one is there
// but a program holds it so that it cannot be read. PackageError for a
// damaged update (a delta that does not make its file included) and
// DiskFullError for a full drive, with every temporary removed. A cancel
// (seen after a pump) returns nothing. `files` must outlive the result.
std::unique_ptr<StagedPayload> StageUpdate(ByteSource& source, InstallHost& host, FileSink& files);

}  // namespace vx
