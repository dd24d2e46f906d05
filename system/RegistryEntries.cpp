// The uninstall entry, the optional auto-start value and the product key.
#include "platform/win/Registry.h"
#include "startup/RunReport.h"
#include "startup/uComm.h"
#include "system/SystemSteps.h"

namespace vx {

using namespace win;

namespace {

// Command values are stored quoted: unquoted, "C:\My Games\..." would let
// whoever can create "C:\My.exe" have it run instead.
std::string Quoted(const std::string& path) { return "\"" + path + "\""; }

// Writes one value of the open key and says so in the install log.
void Write(TRegistry& registry, const char* key, const std::string& name, const std::string& value) {
    registry.WriteString(name, value);
    SetupLog.RegistryValue(std::string("HKLM") + key, name, value);
}
}  // namespace

void WriteRegistryEntries(const InstallHost& host) {
    try {
        TRegistry registry(HKEY_LOCAL_MACHINE);
        const std::string folder = host.InstallFolder();
        const std::string uninstaller = folder + "\\" + kUninstallerName;
        const std::string mainProgram = folder + kMainProgram;
        const std::string version = GetFileVersionText(mainProgram);

        if (registry.OpenKey(kUninstallKey, true)) {
            Write(registry, kUninstallKey, "DisplayName", kProductName + version);
            Write(registry, kUninstallKey, "UninstallString", Quoted(uninstaller));
            Write(registry, kUninstallKey, "DisplayIcon", mainProgram);
            Write(registry, kUninstallKey, "Publisher", kPublisher);
            Write(registry, kUninstallKey, "DisplayVersion", version);
            registry.CloseKey();
        }
        if (host.Chosen(InstallChoice::AutoStart) && registry.OpenKey(kRunKey, true)) {
            Write(registry, kRunKey, kRunValueName, Quoted(mainProgram));
            registry.CloseKey();
        }
        if (registry.OpenKey(kProductKey, true)) {
            Write(registry, kProductKey, "path", folder);
            Write(registry, kProductKey, "version", version);
            registry.CloseKey();
        }
    } catch (const std::exception& error) {
        // The registry step never stops an install.
        SetupLog.Note("registry FAILED", error.what());
    }
}

}  // namespace vx
