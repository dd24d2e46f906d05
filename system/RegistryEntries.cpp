// The uninstall entry, the optional auto-start value and the product key.
#include "platform/win/Registry.h"
#include "startup/uComm.h"
#include "system/SystemSteps.h"

namespace vx {

using namespace win;

namespace {
constexpr char kUninstallKey[] = "\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\ZORozizir";
constexpr char kRunKey[] = "\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr char kPublisher[] = "Lorvane";

// Command values are stored quoted: unquoted, "C:\My Games\..." would let
// whoever can create "C:\My.exe" have it run instead.
std::string Quoted(const std::string& path) { return "\"" + path + "\""; }
}  // namespace

void WriteRegistryEntries(const InstallHost& host) {
    try {
        TRegistry registry(HKEY_LOCAL_MACHINE);
        const std::string folder = host.InstallFolder();
        const std::string uninstaller = folder + "\\UnInstall.exe";
        const std::string mainProgram = folder + kMainProgram;
        const std::string version = GetFileVersionText(mainProgram);

        if (registry.OpenKey(kUninstallKey, true)) {
            registry.WriteString("DisplayName", kProductName + version);
            registry.WriteString("UninstallString", Quoted(uninstaller));
            registry.WriteString("DisplayIcon", mainProgram);
            registry.WriteString("Publisher", kPublisher);
            registry.WriteString("DisplayVersion", version);
            registry.CloseKey();
        }
        if (host.Chosen(InstallChoice::AutoStart) && registry.OpenKey(kRunKey, true)) {
            registry.WriteString("ZORozizir", Quoted(mainProgram));
            registry.CloseKey();
        }
        if (registry.OpenKey(kProductKey, true)) {
            registry.WriteString("path", folder);
            registry.WriteString("version", version);
            registry.CloseKey();
        }
    } catch (const std::exception&) {
        // The registry step never stops an install.
    }
}

}  // namespace vx
