#pragma once
// Starting the uninstaller's copy and waiting for it. (Stopping processes:
// platform/win/Processes.h.)
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win/Handles.h"

namespace vx::win {

// Starts a program with its command line (program name first) in `folder`,
// the handle returned; empty when it cannot be started.
UniqueHandle StartProcess(const std::wstring& program, const std::wstring& commandLine, const std::wstring& folder);
// Starts a console program without a window and leaves it running.
bool StartHiddenConsoleProgram(const std::wstring& commandLine, const std::wstring& folder);

// The system's own programs' folder ("C:\Windows\system32"), no trailing "\".
std::wstring SystemProgramsFolder();

// Waits for a process to end and returns its exit code (1 when it cannot be
// read).
int WaitForExitCode(const UniqueHandle& process);

}  // namespace vx::win
