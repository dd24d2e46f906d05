// Recording the package's area tag in the installed program's settings.
#include "platform/win/IniFile.h"
#include "run/RunReport.h"
#include "run/uComm.h"
#include "system/SystemSteps.h"

namespace vx {

void WriteUserConfig(const InstallHost& host) {
    if (GameInfo.AreaID.empty()) GameInfo.AreaID = "1";
    const std::string file = host.InstallFolder() + "\\" + kConfigFileName;
    win::WriteIniString(file, "zqwebuserInfo", "areaID", GameInfo.AreaID);
    SetupLog.Note("settings written", file + " [zqwebuserInfo] areaID=" + GameInfo.AreaID);
}

}  // namespace vx
