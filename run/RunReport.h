#pragma once
// What one start of the setup program was asked (its switches) and what it
// tells: the install log, the outcome that becomes the exit code, and the
// one place where its messages reach a person.
#include <windows.h>

#include <optional>
#include <string>

#include "run/CommandLine.h"
#include "run/ExitCodes.h"
#include "run/InstallLog.h"

extern vx::SetupSwitches Switches;
extern vx::InstallLog SetupLog;
extern vx::RunOutcome Outcome;
// The install folder that /D= gave, after the path rules (code page 936).
extern std::optional<std::string> CommandLineFolder;

// /S: nothing waits on a person and no program is started afterwards.
bool IsSilentInstall();
// The form stays hidden and the start timer runs the install.
bool IsHiddenInstall();

// Shows a message box, or in a silent install only logs what it would have
// said; either way the log has it. Returns the box's answer (IDOK when silent).
int ReportMessage(HWND owner, const std::string& text, const std::string& caption, UINT flags);

// Opens the install log of /LOG=; false when the file cannot be created.
bool OpenSetupLog(const std::wstring& path);
