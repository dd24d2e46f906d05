// Recording the package's area tag in the installed program's settings.
#include "platform/win/IniFile.h"
#include "startup/RunReport.h"
#include "startup/uComm.h"
#include "wizard/uMain.h"

void TMain_Frm::WriteUserConfig() {
    if (GameInfo.AreaID.empty()) GameInfo.AreaID = "1";
    const std::string file = SetupPath_edt->Text() + "\\config.ini";
    vx::win::WriteIniString(file, "zqwebuserInfo", "areaID", GameInfo.AreaID);
    SetupLog.Note("settings written", file + " [zqwebuserInfo] areaID=" + GameInfo.AreaID);
}
