#pragma once
// The vendor's signing tool, run on the finished setup file before it takes
// its final name: `build --sign-command "<command with %1>"`.
#include <filesystem>

#include "tools/setup-package/HostText.h"

namespace vx::tool {

// `command` with every "%1" replaced by the quoted path of `file`, in the
// quoting of the system's shell (/bin/sh, cmd).
HostString SignCommandLine(const HostString& command, const std::filesystem::path& file);

// Runs the command through the system's shell (/bin/sh -c, cmd /c). Throws
// CommandFailed when it cannot run or ends with another exit code than 0.
void RunSignCommand(const HostString& command, const std::filesystem::path& file);

}  // namespace vx::tool
