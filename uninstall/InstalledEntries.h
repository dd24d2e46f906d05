#pragma once
// Install.log as the uninstaller reads it: one entry name per line (code page
// 936, relative to the install folder), the whole package's manifest.
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vx {

// A log that names anything outside the install folder: nothing is removed.
class RefusedInstallLog : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Why `logText` cannot be the whole Install.log an install wrote: empty, a
// zero byte (blocks that never reached the disk), or its last line without
// its line break (a write cut short). Empty when it can.
std::string InstallLogDamage(std::string_view logText);

// Every line's entry name, in the log's order. Each name is checked like a
// package entry's name (relative, no "..", no drive, no stream); one bad line
// refuses the whole log. Throws RefusedInstallLog.
std::vector<std::string> ParseInstalledEntries(std::string_view logText);

// The folders that hold the entries (relative, no trailing "\"), every
// ancestor included, deepest first: the order they can be removed in once
// empty.
std::vector<std::string> FoldersOfEntries(const std::vector<std::string>& entries);

// True when `entry` is one of the player's settings files at the top of the
// install folder (config.ini, login.ini; any letter case).
bool IsSettingsFile(std::string_view entry);

}  // namespace vx
