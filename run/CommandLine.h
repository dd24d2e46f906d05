#pragma once
// The switches an administrator gives the setup program. Switch names are
// case-insensitive and begin with "/" or "-".
#include <optional>
#include <string>
#include <string_view>

namespace vx {

struct SetupSwitches {
    bool silent = false;                 // /S: no window, no box, no program started
    bool help = false;                   // /?: the box listing the switches
    std::optional<std::wstring> folder;  // /D=<folder>: may hold blanks (then last on the line, or quoted)
    std::optional<std::wstring> logFile; // /LOG=<file>
};

struct CommandLineResult {
    SetupSwitches switches;
    // The first thing wrong with the line; empty when it is good. The
    // switches hold whatever else the line gave.
    std::wstring error;
    bool Good() const { return error.empty(); }
};

// Parses the whole command line as the system passes it, program name first.
// Other values may be quoted ("/LOG=C:\my logs\a.log" or /LOG="..."). A
// quoted /D= folder ends at its closing quote and further switches may
// follow; an unquoted one takes the rest of the line.
CommandLineResult ParseCommandLine(std::wstring_view line);

}  // namespace vx
