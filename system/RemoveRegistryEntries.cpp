// Removing the uninstall entry, the auto-start value and the product key, and
// the marks an uninstall leaves in the entry on its way.
#include "base/ProductNames.h"
#include "platform/TextCp936.h"
#include "platform/win/PathCompare.h"
#include "platform/win/Registry.h"
#include "platform/win/RegistryRemoval.h"
#include "system/RemovalSteps.h"

namespace vx {

using namespace win;

namespace {
// A value of the uninstall entry, only when the entry is this folder's.
std::optional<unsigned long> EntryNumberOf(const std::wstring& installFolder, const char* name) {
    const auto location = ReadMachineText(kUninstallKey, "InstallLocation");
    if (!location || !SamePath(*location, installFolder)) return std::nullopt;
    return ReadMachineNumber(kUninstallKey, name);
}

// The install folder the product's entries name: the uninstall entry's, or
// the product key's for a copy whose setup wrote no InstallLocation.
std::optional<std::wstring> FolderOfTheEntries() {
    if (auto location = ReadMachineText(kUninstallKey, "InstallLocation")) return location;
    return ReadMachineText(kProductKey, "path");
}

// False (and noted) when a later install elsewhere took the product's
// entries over: they are that copy's.
bool EntriesAreOf(const std::wstring& installFolder, const RemovalNote& note) {
    const auto owner = FolderOfTheEntries();
    if (!owner || SamePath(*owner, installFolder)) return true;
    note("registry kept", "the entries belong to the copy in " + Cp936OrQuestionMarks(*owner));
    return false;
}

void Said(const RemovalNote& note, bool done, const std::string& what) {
    note(done ? "registry removed" : "registry NOT removed", what);
}
}  // namespace

unsigned CreatedFolderLevelsOf(const std::wstring& installFolder) {
    return EntryNumberOf(installFolder, kCreatedFolderLevelsValue).value_or(0);
}

bool FilesRemovedMarkOf(const std::wstring& installFolder) {
    return EntryNumberOf(installFolder, kFilesRemovedValue).value_or(0) == 1;
}

void RemoveProductValues(const std::wstring& installFolder, const RemovalNote& note) {
    if (!EntriesAreOf(installFolder, note)) return;
    Said(note, DeleteMachineValue(kRunKey, kRunValueName), std::string("HKLM") + kRunKey + " " + kRunValueName);
    Said(note, DeleteMachineKeyTree(kProductKey), std::string("HKLM") + kProductKey);
}

void MarkFilesRemoved(const std::wstring& installFolder, const RemovalNote& note) {
    if (!EntriesAreOf(installFolder, note)) return;
    const bool marked = WriteMachineNumberFlushed(kUninstallKey, kFilesRemovedValue, 1);
    note(marked ? "registry written" : "registry NOT written",
         std::string("HKLM") + kUninstallKey + " " + kFilesRemovedValue + " = 1");
}

void SetUninstallCommands(const std::wstring& installFolder, const std::wstring& command, const RemovalNote& note) {
    if (!EntriesAreOf(installFolder, note)) return;
    const bool written = WriteMachineTextFlushed(kUninstallKey, "UninstallString", command) &&
                         WriteMachineTextFlushed(kUninstallKey, "QuietUninstallString", command);
    note(written ? "registry written" : "registry NOT written",
         std::string("HKLM") + kUninstallKey + " UninstallString, QuietUninstallString = " + Cp936OrQuestionMarks(command));
}

void RemoveUninstallEntry(const std::wstring& installFolder, const RemovalNote& note) {
    if (!EntriesAreOf(installFolder, note)) return;
    Said(note, DeleteMachineKeyTree(kUninstallKey), std::string("HKLM") + kUninstallKey);
}

}  // namespace vx
