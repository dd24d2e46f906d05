#pragma once
// The vendor's signing tool, run on the finished setup file before it takes
// its final name: `build --sign-command "<command with %1>"`.
//
// The path never becomes part of the command text, so no name can be read
// by the shell as anything but a name: /bin/sh gets it as its positional
// parameter $1, cmd as the environment variable SETUP_PACKAGE_SIGN_FILE,
// expanded inside double quotes with delayed expansion off. cmd
// implementations differ in whether they expand "%" once more inside a
// variable's value (Windows' does not, Wine's does), so on Windows an output
// path with "%" is refused before anything is built.
#include <filesystem>

#include "tools/setup-package/HostText.h"

namespace vx::tool {

// The variable that holds the path for cmd (Windows).
inline constexpr const char* kSignFileVariable = "SETUP_PACKAGE_SIGN_FILE";

// Throws CommandFailed when the path of `out` cannot reach the signer
// exactly (Windows: it holds "%").
void CheckSignablePath(const std::filesystem::path& out);

// `command` with every %1 replaced by the shell's reference to the path,
// quoted for where it stands: "$1" or $1 inside double quotes, '"$1"'
// inside single quotes (/bin/sh); "%SETUP_PACKAGE_SIGN_FILE%" or the
// variable alone inside double quotes (cmd).
HostString SignScript(const HostString& command);

// Runs the command through the system's shell (/bin/sh -c SCRIPT sh PATH;
// cmd /d /v:off /s /c with the variable set) as one group of processes (a
// process group; a job object) and waits for it. A termination request
// while it runs ends the whole group before the builder removes its files.
// Files the signer named after `file` (`<file>.signed` ...) are removed when
// it is done. Throws CommandFailed when it cannot run or ends with another
// exit code than 0.
void RunSignCommand(const HostString& command, const std::filesystem::path& file);

// Removes the files next to `file` whose names are its name and more.
void RemoveSignerScratch(const std::filesystem::path& file);

}  // namespace vx::tool
