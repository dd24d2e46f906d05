#include <windows.h>

#include <atomic>

#include "tools/setup-package/Interrupt.h"
#include "tools/setup-package/ToolErrors.h"

namespace vx::tool {

namespace {

std::atomic<bool> interrupted{false};
std::atomic<bool> guarded{false};

BOOL WINAPI OnConsoleEvent(DWORD event) {
    if (!guarded) return FALSE;
    interrupted = true;
    // The console closing ends the process when the handler returns: give
    // the build a moment to reach its next chunk and remove its file.
    if (event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT)
        for (int i = 0; i < 50 && guarded; ++i) Sleep(100);
    return TRUE;
}

}  // namespace

InterruptGuard::InterruptGuard(const std::filesystem::path&) {
    guarded = true;
    SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

InterruptGuard::~InterruptGuard() {
    SetConsoleCtrlHandler(OnConsoleEvent, FALSE);
    guarded = false;
}

bool InterruptRequested() { return interrupted; }

void ThrowIfInterrupted() {
    if (InterruptRequested()) throw CommandFailed("interrupted; the output was not written");
}

}  // namespace vx::tool
