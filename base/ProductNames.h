#pragma once
// The product's names and keys, shared by the setup program, the uninstaller
// and the package builder. Portable: no Windows headers, nothing above base/.
// Texts are code page 936 in the Windows programs (their targets compile with
// -fexec-charset=CP936).

// Program and file names in the install folder.
inline constexpr char kProductName[] = "VEvored";
inline constexpr char kProductFolderName[] = "ZORozizir";
inline constexpr char kMainProgramName[] = "VazErevor.exe";
inline constexpr char kMainProgram[] = "\\VazErevor.exe";  // appended to a folder
inline constexpr char kTipProgramName[] = "zqtip.exe";
inline constexpr char kUpdaterName[] = "zqbupd.exe";
inline constexpr char kUninstallerName[] = "UnInstall.exe";
inline constexpr char kInstallLogName[] = "Install.log";
// The player's settings files, written by the product (config.ini also by the
// setup program's area tag).
inline constexpr char kConfigFileName[] = "config.ini";
inline constexpr char kLoginFileName[] = "login.ini";

// Registry keys under HKLM (32-bit view) and the auto-start value's name.
inline constexpr char kProductKey[] = "\\SOFTWARE\\ZORozizir";
inline constexpr char kUninstallKey[] = "\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\ZORozizir";
inline constexpr char kRunKey[] = "\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
inline constexpr char kRunValueName[] = "ZORozizir";
// The uninstall entry's count of folder levels the install created (see
// base/FolderLevels.h): what the uninstaller may remove above the files.
inline constexpr char kCreatedFolderLevelsValue[] = "CreatedFolderLevels";
// Set by an uninstall once every file and folder Install.log lists is gone,
// just before Install.log goes: a rerun finishes without it. An install
// writing the entry removes it.
inline constexpr char kFilesRemovedValue[] = "UninstallFilesRemoved";
inline constexpr char kPublisher[] = "Lorvane";

// The caption of the product's message boxes.
inline constexpr char kSystemCaption[] = "系统提示";
