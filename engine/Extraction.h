#pragma once
// Writing the package's files into the install folder, over the narrow
// interfaces of the host window and the file system.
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

// One pass over the payload stream: each entry is inflated into a temporary
// file in the staging folder. Only once the stream's checksum holds is
// anything replaced: the pending mark is written, then every entry is moved
// over its target (the main program last) and Install.log is written.
// A damaged stream (PackageError), a drive that runs full (DiskFullError),
// a read error of the setup file or a cancel (seen after a pump, returns)
// removes the temporaries and replaces nothing; an entry that cannot be
// written or moved into place is reported and skipped. Temporaries left by a
// run that was ended from outside are removed first.
void ExtractPayload(ByteSource& source, InstallHost& host, FileSink& files);

// Ends the pending state of the install folder: the run over it completed
// (every step, not only the files).
void MarkInstallComplete(InstallHost& host, FileSink& files);

}  // namespace vx
