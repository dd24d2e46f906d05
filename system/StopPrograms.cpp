// Stopping the product's programs that run from the install folder, before
// their files are removed.
#include "platform/TextCp936.h"
#include "platform/win/PathCompare.h"
#include "platform/win/Processes.h"
#include "system/RemovalSteps.h"

namespace vx {

using namespace win;

namespace {
constexpr unsigned long kEndWaitMs = 30000;  // a generous bound; a stopped program ends in milliseconds
}  // namespace

void StopProgramsIn(const std::wstring& installFolder, unsigned long spared, const RemovalNote& note) {
    for (const ProcessEntry& program : ListProcesses()) {
        if (program.id == CurrentProcessId() || program.id == spared || !IsInsideFolder(program.path, installFolder))
            continue;
        note(ProcessStopText(EndProcessAndWait(program, kEndWaitMs)),
             WideToCp936(program.path).value_or("?") + " (" + std::to_string(program.id) + ")");
    }
}

}  // namespace vx
