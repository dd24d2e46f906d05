// The uninstall entry, the optional auto-start value and the product key.
#include "base/CommandLineWords.h"
#include "base/FolderLevels.h"
#include "engine/package/Manifest.h"
#include "platform/TextCp936.h"
#include "platform/win/FileRemoval.h"
#include "platform/win/PathCompare.h"
#include "platform/win/Registry.h"
#include "platform/win/RegistryRemoval.h"
#include "run/RunReport.h"
#include "run/uComm.h"
#include "system/CreatedFolders.h"
#include "system/SystemSteps.h"

namespace vx {

using namespace win;

namespace {

// Writes one value of the open key and says so in the install log.
void Write(TRegistry& registry, const char* key, const std::string& name, const std::string& value) {
    registry.WriteString(name, value);
    SetupLog.RegistryValue(std::string("HKLM") + key, name, value);
}

// Opens (or creates) a key; a key that cannot be opened is in the log too.
bool Opened(TRegistry& registry, const char* key) {
    if (registry.OpenKey(key, true)) return true;
    SetupLog.Note("registry FAILED", std::string("cannot open HKLM") + key);
    return false;
}

void Write(TRegistry& registry, const char* key, const std::string& name, unsigned long value) {
    registry.WriteInteger(name, value);
    SetupLog.RegistryValue(std::string("HKLM") + key, name, std::to_string(value));
}

// KiB of the files Install.log lists, as they are on disk now: what the
// system's list of programs shows as the size.
unsigned long InstalledKiB(const std::string& folder) {
    const std::wstring wideFolder = Cp936ToWide(folder) + L"\\";
    bool found = false;
    const std::string log = ReadSmallFile(wideFolder + Cp936ToWide(kInstallLogName), found);
    unsigned long long bytes = 0;
    for (const std::string& name : SplitManifestLines(log))
        if (IsSafeEntryName(name)) bytes += FileSizeOf(wideFolder + Cp936ToWide(name));
    return static_cast<unsigned long>((bytes + 1023) / 1024);
}

// The folder levels the uninstaller may remove: this run's, never fewer than
// an earlier install into the same folder recorded (read from the open
// uninstall entry before it is overwritten).
unsigned LevelsToRecord(TRegistry& registry, const std::string& folder) {
    std::string earlierFolder;
    try {
        earlierFolder = registry.ReadString("InstallLocation");
    } catch (const RegistryError&) {
        // Not a text: no earlier install this run can be the same as.
    }
    const bool sameFolder = !earlierFolder.empty() && SamePath(Cp936ToWide(earlierFolder), Cp936ToWide(folder));
    const auto earlier = ReadMachineNumber(kUninstallKey, kCreatedFolderLevelsValue);
    return RecordedFolderLevels(FolderLevelsCreated(folder),
                                earlier ? std::optional<unsigned>(static_cast<unsigned>(*earlier)) : std::nullopt,
                                sameFolder);
}
// The values on the disk before the key closes: the pending mark goes only
// after this step, so a power cut never finds the mark gone and the values
// old.
void FlushAndClose(TRegistry& registry) {
    registry.FlushKey();
    registry.CloseKey();
}
}  // namespace

void WriteRegistryEntries(const InstallHost& host) {
    try {
        TRegistry registry(HKEY_LOCAL_MACHINE);
        const std::string folder = host.InstallFolder();
        const std::string uninstaller = folder + "\\" + kUninstallerName;
        const std::string mainProgram = folder + kMainProgram;
        const std::string version = GetFileVersionText(mainProgram);

        if (Opened(registry, kUninstallKey)) {
            Write(registry, kUninstallKey, "DisplayName", kProductName + version);
            Write(registry, kUninstallKey, "UninstallString", CommandLineQuoted(uninstaller));
            Write(registry, kUninstallKey, "DisplayIcon", mainProgram);
            Write(registry, kUninstallKey, "Publisher", kPublisher);
            Write(registry, kUninstallKey, "DisplayVersion", version);
            // What package managers and the system's list read besides.
            Write(registry, kUninstallKey, "QuietUninstallString", CommandLineQuoted(uninstaller) + " /S");
            const unsigned createdLevels = LevelsToRecord(registry, folder);
            Write(registry, kUninstallKey, "InstallLocation", folder);
            Write(registry, kUninstallKey, kCreatedFolderLevelsValue, createdLevels);
            Write(registry, kUninstallKey, "EstimatedSize", InstalledKiB(folder));
            Write(registry, kUninstallKey, "NoModify", 1ul);
            Write(registry, kUninstallKey, "NoRepair", 1ul);
            // An uninstall cut short marked its files removed: these are new.
            DeleteMachineValue(kUninstallKey, kFilesRemovedValue);
            FlushAndClose(registry);
        }
        if (host.Chosen(InstallChoice::AutoStart) && Opened(registry, kRunKey)) {
            Write(registry, kRunKey, kRunValueName, CommandLineQuoted(mainProgram));
            FlushAndClose(registry);
        }
        if (Opened(registry, kProductKey)) {
            Write(registry, kProductKey, "path", folder);
            Write(registry, kProductKey, "version", version);
            FlushAndClose(registry);
        }
    } catch (const std::exception& error) {
        // The registry step never stops an install.
        SetupLog.Note("registry FAILED", error.what());
    }
}

}  // namespace vx
