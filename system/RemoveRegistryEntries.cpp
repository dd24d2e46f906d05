// Removing the uninstall entry, the auto-start value and the product key.
#include "base/ProductNames.h"
#include "platform/TextCp936.h"
#include "platform/win/PathCompare.h"
#include "platform/win/Registry.h"
#include "platform/win/RegistryRemoval.h"
#include "system/RemovalSteps.h"

namespace vx {

using namespace win;

unsigned CreatedFolderLevelsOf(const std::wstring& installFolder) {
    const auto location = ReadMachineText(kUninstallKey, "InstallLocation");
    if (!location || !SamePath(*location, installFolder)) return 0;
    return ReadMachineNumber(kUninstallKey, kCreatedFolderLevelsValue).value_or(0);
}

namespace {
// The install folder the product's entries name: the uninstall entry's, or
// the product key's for a copy whose setup wrote no InstallLocation.
std::optional<std::wstring> FolderOfTheEntries() {
    if (auto location = ReadMachineText(kUninstallKey, "InstallLocation")) return location;
    return ReadMachineText(kProductKey, "path");
}
}  // namespace

void RemoveRegistryEntries(const std::wstring& installFolder, bool keepUninstallEntry, const RemovalNote& note) {
    const auto owner = FolderOfTheEntries();
    if (owner && !SamePath(*owner, installFolder)) {
        note("registry kept", "the entries belong to the copy in " + Cp936OrQuestionMarks(*owner));
        return;
    }
    const auto said = [&](bool gone, const std::string& what) { note(gone ? "registry removed" : "registry NOT removed", what); };
    said(DeleteMachineValue(kRunKey, kRunValueName), std::string("HKLM") + kRunKey + " " + kRunValueName);
    said(DeleteMachineKeyTree(kProductKey), std::string("HKLM") + kProductKey);
    if (keepUninstallEntry) note("registry kept", std::string("HKLM") + kUninstallKey + " (files remain)");
    else said(DeleteMachineKeyTree(kUninstallKey), std::string("HKLM") + kUninstallKey);
}

}  // namespace vx
