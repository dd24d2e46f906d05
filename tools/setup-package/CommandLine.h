#pragma once
// Parses setup-package's arguments, runs the command and reports errors as
// "setup-package: ..." lines. Exit codes: 0 done, 1 refused or failed, 2 bad
// command line.
#include <ostream>
#include <vector>

#include "tools/setup-package/HostText.h"

namespace vx::tool {

// `args` are the arguments after the program name. Texts are UTF-8. With
// `errIsTerminal`, long commands draw a progress line on `err` (unless --quiet).
int RunCommandLine(const std::vector<HostString>& args, std::ostream& out, std::ostream& err,
                   bool errIsTerminal = false);

extern const char kHelpText[];

}  // namespace vx::tool
