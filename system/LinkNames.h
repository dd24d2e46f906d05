#pragma once
// The links an install makes, by folder: what the uninstaller removes.
// Code page 936.

namespace vx {

inline constexpr char kProgramGroupName[] = "\\VEvored";
inline constexpr char kMainLinkName[] = "\\VEvored.lnk";         // desktop, quick launch, pin
inline constexpr char kStartLinkName[] = "\\启动VEvored.lnk";    // program group
inline constexpr char kUninstallLinkName[] = "\\卸载.lnk";       // program group
inline constexpr char kQuickLaunchFolder[] = "\\Microsoft\\Internet Explorer\\Quick Launch";
inline constexpr char kPinnedFolder[] = "\\Microsoft\\Internet Explorer\\Quick Launch\\User Pinned\\TaskBar";
inline constexpr char kShellFoldersKey[] = "\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
// Taskbar pins are made and removed through the shell on this major version.
inline constexpr unsigned kPinningMajorVersion = 6;

}  // namespace vx
