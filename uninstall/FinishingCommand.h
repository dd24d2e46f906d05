#pragma once
// The command an uninstall leaves in the uninstall entry just before its own
// file goes: should the run be cut short from there on, the entry still
// finishes the job without the uninstaller.
#include <optional>
#include <string>
#include <vector>

namespace vx {

// Removes `uninstaller`, then the folders of `levels` (the install folder
// first, then the levels above it that the install made) each only when
// empty and up to the first that stays, then, once the uninstaller's file is
// gone, the uninstall entry `uninstallKey` (under HKLM, 32-bit view). Run by
// the system's command processor and registry tool from `systemFolder`.
// None when a path holds "%", which the command processor would expand.
std::optional<std::wstring> FinishingCommand(const std::wstring& systemFolder, const std::wstring& uninstaller,
                                             const std::vector<std::wstring>& levels, const std::wstring& uninstallKey);

}  // namespace vx
