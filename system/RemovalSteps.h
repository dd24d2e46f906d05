#pragma once
// The system-integration steps of an uninstall run: links and pin, registry
// entries, the product's running programs. Each says what it did in the
// log of the run it is given.
#include <functional>
#include <string>

namespace vx {

// One line for the uninstall log: what, and the detail (code page 936).
using RemovalNote = std::function<void(const std::string& what, const std::string& detail)>;

// The program group with its two links (the group only once empty), the
// desktop and quick-launch links and the taskbar pin: each only when it
// points into `installFolder`.
void RemoveShortcuts(const std::wstring& installFolder, const RemovalNote& note);

// The folder levels the install created (see base/FolderLevels.h), as the
// uninstall entry records them for `installFolder`; 0 when the entry has
// none or belongs to another folder, so nothing that was there before the
// install is removed.
unsigned CreatedFolderLevelsOf(const std::wstring& installFolder);

// True when an uninstall of `installFolder` already removed every file and
// folder its Install.log listed (the entry's mark; see ProductNames.h).
bool FilesRemovedMarkOf(const std::wstring& installFolder);

// Each of these keeps everything when the entries name another install
// folder (a later install elsewhere took the product's entries over: they
// are that copy's), says what it did in the note, and never raises an error.
// The auto-start value and the product key.
void RemoveProductValues(const std::wstring& installFolder, const RemovalNote& note);
// Sets the mark, flushed to the disk.
void MarkFilesRemoved(const std::wstring& installFolder, const RemovalNote& note);
// Sets both command values of the uninstall entry, flushed to the disk.
void SetUninstallCommands(const std::wstring& installFolder, const std::wstring& command, const RemovalNote& note);
void RemoveUninstallEntry(const std::wstring& installFolder, const RemovalNote& note);

// Ends every process whose program file lies in `installFolder` (wide, with
// a trailing "\"), except this process and `spared` (the uninstaller's own
// process that waits for this one), and waits until each has ended.
void StopProgramsIn(const std::wstring& installFolder, unsigned long spared, const RemovalNote& note);

}  // namespace vx
