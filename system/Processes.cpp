// Stopping running copies of the product's programs, and the program start
// that ends an install run.
#include "platform/win/Files.h"
#include "platform/win/Processes.h"
#include "platform/win/Shell.h"
#include "startup/RunReport.h"
#include "system/ImageName.h"
#include "system/SystemSteps.h"

namespace vx {

using namespace win;

void KillProcessesNamed(const std::string& exeName) {
    for (const auto& process : ListProcesses()) {
        // The setup program never stops itself, whatever it is named.
        if (process.id != CurrentProcessId() && MatchesImageName(process.imageName, exeName)) {
            RequestTermination(process.id);
            SetupLog.Note("process asked to end", process.imageName + " (" + std::to_string(process.id) + ")");
        }
    }
}

DWORD StartProgram(HWND owner, const std::string& file, const std::string& parameters) {
    return ShellExecuteCp936(owner, "Open", file, parameters, ExtractFilePath(file), SW_SHOWNORMAL);
}

}  // namespace vx
