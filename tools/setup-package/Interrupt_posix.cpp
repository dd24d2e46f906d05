#include <csignal>
#include <cstring>
#include <unistd.h>

#include "tools/setup-package/Interrupt.h"

namespace vx::tool {

namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
char tempPath[4096];
volatile sig_atomic_t armed = 0;
struct sigaction previous[3];

void OnSignal(int signal) {
    if (armed) unlink(tempPath);
    // End the way the signal ends a program, so the caller sees it.
    std::signal(signal, SIG_DFL);
    raise(signal);
}

}  // namespace

InterruptGuard::InterruptGuard(const std::filesystem::path& temp) {
    const std::string path = temp.native();
    if (path.size() >= sizeof tempPath) return;  // never cut short: an unlink of another name would be worse
    std::memcpy(tempPath, path.c_str(), path.size() + 1);
    armed = 1;
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    for (int i = 0; i < 3; ++i) sigaction(kSignals[i], &action, &previous[i]);
}

InterruptGuard::~InterruptGuard() {
    for (int i = 0; i < 3; ++i) sigaction(kSignals[i], &previous[i], nullptr);
    armed = 0;
}

bool InterruptRequested() { return false; }

void ThrowIfInterrupted() {}

}  // namespace vx::tool
