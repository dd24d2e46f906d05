// Stopping running copies of the product's programs, and the program start
// that ends an install run.
#include "platform/TextCp936.h"
#include "platform/win/Files.h"
#include "platform/win/Processes.h"
#include "platform/win/Shell.h"
#include "run/RunReport.h"
#include "system/ImageName.h"
#include "system/SystemSteps.h"

namespace vx {

using namespace win;

namespace {
// A generous bound: a stopped program ends in milliseconds. Its files must be
// free before the staged ones are moved over them.
constexpr unsigned long kEndWaitMs = 30000;
}  // namespace

void KillProcessesNamed(const std::string& exeName) {
    for (const auto& process : ListProcesses()) {
        // A name that code page 936 cannot hold cannot match a product name.
        const auto imageName = WideToCp936(process.imageName);
        // The setup program never stops itself, whatever it is named.
        if (imageName && process.id != CurrentProcessId() && MatchesImageName(*imageName, exeName)) {
            SetupLog.Note(ProcessStopText(EndProcessAndWait(process, kEndWaitMs)),
                          *imageName + " (" + std::to_string(process.id) + ")");
        }
    }
}

DWORD StartProgram(HWND owner, const std::string& file, const std::string& parameters) {
    return ShellExecuteCp936(owner, "Open", file, parameters, ExtractFilePath(file), SW_SHOWNORMAL);
}

}  // namespace vx
