// Stopping running copies of the product's programs, and the program start
// that ends an install run.
#include "platform/win/Files.h"
#include "platform/win/Processes.h"
#include "platform/win/Shell.h"
#include "startup/RunReport.h"
#include "startup/uComm.h"
#include "system/ImageName.h"
#include "wizard/uMain.h"

using namespace vx::win;

void TMain_Frm::KillProcessByName(const std::string& exeName) {
    for (const auto& process : ListProcesses()) {
        // The setup program never stops itself, whatever it is named.
        if (process.id != CurrentProcessId() && vx::MatchesImageName(process.imageName, exeName)) {
            RequestTermination(process.id);
            SetupLog.Note("process asked to end", process.imageName + " (" + std::to_string(process.id) + ")");
        }
    }
}

void TMain_Frm::StartInstalledProgram(const std::string& file, const std::string& parameters) {
    ShellExecuteCp936(Handle(), "Open", file, parameters, ExtractFilePath(file), SW_SHOWNORMAL);
    SetupLog.ProgramStarted(file, parameters);
}
