#pragma once
// The frameless wizard window's chrome: its rounded region and the window
// system's move loop.
#include <windows.h>

#include <optional>
#include <string>

namespace vx::win {

// A rounded-rectangle region from (0, 0) to (width, height), corners of
// ellipseWidth x ellipseHeight, made the window's region and redrawn.
void SetRoundedRegion(HWND window, int width, int height, int ellipseWidth, int ellipseHeight);
bool IsMaximized(HWND window);
bool LeftButtonHeld();
void ReleaseMouseCapture();

// The shell's folder dialog, modal to `owner`, rooted at the desktop. The
// chosen folder in code page 936, or empty when cancelled, when the item has
// no file-system path, or when the path cannot be written in code page 936.
std::string BrowseForFolderDialog(HWND owner, const std::string& title);

}  // namespace vx::win
