// Recording the package's area tag in the installed program's settings.
#include "platform/win/IniFile.h"
#include "startup/uComm.h"
#include "wizard/uMain.h"

void TMain_Frm::WriteUserConfig() {
    if (GameInfo.AreaID.empty()) GameInfo.AreaID = "1";
    vx::win::WriteIniString(SetupPath_edt->Text() + "\\config.ini", "zqwebuserInfo", "areaID", GameInfo.AreaID);
}
