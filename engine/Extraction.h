#pragma once
// Writing the package's files into the install folder, over the narrow
// interfaces of the host window and the file system.
#include "base/ByteSource.h"
#include "engine/FileSink.h"
#include "engine/InstallHost.h"

namespace vx {

// Two passes over the payload stream. The first inflates it into a small
// buffer only, checking the sizes and the stream's checksum: a damaged or
// truncated package throws PackageError before anything is written. The
// second inflates again and writes each entry as its bytes come out.
// A cancel (seen after a pump) returns before the next entry, without
// Install.log; an entry that cannot be written is reported and skipped.
void ExtractPayload(ByteSource& source, InstallHost& host, FileSink& files);

}  // namespace vx
