#pragma once
// Ctrl-C and termination requests while an output file is being written: the
// temporary file goes, so an interrupted build leaves nothing behind.
//
// POSIX: SIGINT, SIGTERM and SIGHUP unlink the file (async-signal-safe) and
// end the program by the same signal; while a signer runs they are held and
// passed on to it first (SignCommand_posix.cpp). Windows: Ctrl-C, Ctrl-Break and the
// console closing set a flag that ThrowIfInterrupted turns into an error
// between chunks; the error path removes the file.
#include <filesystem>

namespace vx::tool {

// While a guard lives, an interruption removes `temp`. One at a time.
class InterruptGuard {
public:
    explicit InterruptGuard(const std::filesystem::path& temp);
    ~InterruptGuard();
    InterruptGuard(const InterruptGuard&) = delete;
    InterruptGuard& operator=(const InterruptGuard&) = delete;
};

// Whether an interruption was asked for (Windows; on POSIX the signal
// handler ends the program instead, so never).
bool InterruptRequested();

// Throws CommandFailed("interrupted") once an interruption was asked for.
void ThrowIfInterrupted();

}  // namespace vx::tool
