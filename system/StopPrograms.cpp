// Stopping the product's programs that run from the install folder, before
// their files are removed.
#include <windows.h>

#include "platform/TextCp936.h"
#include "platform/win/ProgramProcesses.h"
#include "system/RemovalSteps.h"

namespace vx {

using namespace win;

namespace {
constexpr unsigned long kEndWaitMs = 30000;  // a generous bound; a stopped program ends in milliseconds

bool StartsWithNoCase(const std::wstring& text, const std::wstring& prefix) {
    return text.size() >= prefix.size() &&
           CompareStringOrdinal(text.c_str(), static_cast<int>(prefix.size()), prefix.c_str(),
                                static_cast<int>(prefix.size()), TRUE) == CSTR_EQUAL;
}
}  // namespace

void StopProgramsIn(const std::wstring& installFolder, unsigned long spared, const RemovalNote& note) {
    for (const RunningProgram& program : ListRunningPrograms()) {
        if (program.id == GetCurrentProcessId() || program.id == spared || !StartsWithNoCase(program.path, installFolder)) continue;
        const bool ended = EndProcessAndWait(program.id, kEndWaitMs);
        note(ended ? "process ended" : "process did NOT end",
             WideToCp936(program.path).value_or("?") + " (" + std::to_string(program.id) + ")");
    }
}

}  // namespace vx
