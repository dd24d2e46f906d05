// Recording the package's area tag in the installed program's settings.
#include "platform/win/IniFile.h"
#include "startup/uComm.h"
#include "system/SystemSteps.h"

namespace vx {

void WriteUserConfig(const InstallHost& host) {
    if (GameInfo.AreaID.empty()) GameInfo.AreaID = "1";
    win::WriteIniString(host.InstallFolder() + "\\config.ini", "zqwebuserInfo", "areaID", GameInfo.AreaID);
}

}  // namespace vx
