#pragma once
// The system-integration steps of an install run, over the host window's
// narrow interface: processes, shortcuts and pins, registry, settings file.
#include <windows.h>

#include <string>

#include "engine/InstallHost.h"

namespace vx {

// Asks every process with this image name (except this one) to end.
void KillProcessesNamed(const std::string& exeName);
// Starts a program through the shell: 0, or the system's error code when it
// could not be started.
DWORD StartProgram(HWND owner, const std::string& file, const std::string& parameters);

void UnpinTaskbarShortcut();
void CreateStartMenuShortcut(const InstallHost& host);
void CreateUninstallShortcut(const InstallHost& host);
void CreateDesktopShortcut(const InstallHost& host);
void CreateQuickLaunchShortcut(const InstallHost& host);
// The product's Start-menu group, created when missing; unchanged when there
// is no Programs folder.
void GetProgramGroupFolder(std::string& folder);

// Uninstall entry, auto-start value, product key; never raises an error.
void WriteRegistryEntries(const InstallHost& host);
// The package's area tag in the installed program's config.ini.
void WriteUserConfig(const InstallHost& host);

}  // namespace vx
