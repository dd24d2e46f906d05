#pragma once
// The uninstaller's switches, in the setup program's style: any letter case,
// "/" or "-", values quoted where they hold blanks.
#include <optional>
#include <string>
#include <string_view>

namespace vx {

struct UninstallSwitches {
    bool silent = false;                  // /S: no window, no box
    bool purge = false;                   // /PURGE: the settings files go too (default /KEEPSETTINGS)
    bool help = false;                    // /?
    std::optional<std::wstring> logFile;  // /LOG=<file>, UTF-8
};

struct UninstallCommandLine {
    UninstallSwitches switches;
    std::wstring error;  // the first thing wrong; empty when the line is good
    bool Good() const { return error.empty(); }
};

// Parses the whole command line, program name first.
UninstallCommandLine ParseUninstallCommandLine(std::wstring_view line);

}  // namespace vx
