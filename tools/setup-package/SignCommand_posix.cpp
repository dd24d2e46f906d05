#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif

#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>

#include "tools/setup-package/SignCommand.h"
#include "tools/setup-package/ToolErrors.h"

namespace vx::tool {

namespace fs = std::filesystem;

namespace {

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};
// How long the signer's group has to end by a stop signal before it is killed.
constexpr auto kGraceAfterStop = std::chrono::seconds(5);

// While it lives, the stop signals and SIGCHLD wait for sigtimedwait in the
// calling thread instead of going to their handlers (Interrupt_posix.cpp),
// and SIGTTOU is held so the builder can hand the terminal over and back.
// SIGCHLD gets its default action: an inherited "ignore" would reap the
// signer before its exit code is read.
class HeldSignals {
public:
    HeldSignals() {
        struct sigaction plain {};
        plain.sa_handler = SIG_DFL;
        sigemptyset(&plain.sa_mask);
        sigaction(SIGCHLD, &plain, &previousChild_);
        sigemptyset(&held_);
        for (const int signal : kStopSignals) sigaddset(&held_, signal);
        sigaddset(&held_, SIGCHLD);
        sigset_t blocked = held_;
        sigaddset(&blocked, SIGTTOU);
        pthread_sigmask(SIG_BLOCK, &blocked, &previous_);
    }
    ~HeldSignals() {
        pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
        sigaction(SIGCHLD, &previousChild_, nullptr);
    }
    HeldSignals(const HeldSignals&) = delete;
    HeldSignals& operator=(const HeldSignals&) = delete;
    const sigset_t& Held() const { return held_; }
    const sigset_t& Previous() const { return previous_; }

private:
    sigset_t held_, previous_;
    struct sigaction previousChild_ {};
};

// Descendants that lose their parent come to the builder (Linux), so that
// the whole signer can be waited for, not just its shell.
class Subreaper {
public:
    Subreaper() {
#ifdef __linux__
        prctl(PR_GET_CHILD_SUBREAPER, &previous_);
        prctl(PR_SET_CHILD_SUBREAPER, 1);
#endif
    }
    ~Subreaper() {
#ifdef __linux__
        prctl(PR_SET_CHILD_SUBREAPER, previous_);
#endif
    }
    Subreaper(const Subreaper&) = delete;
    Subreaper& operator=(const Subreaper&) = delete;

private:
    int previous_ = 0;
};

// The controlling terminal while the builder is its foreground job: the
// signer's group gets it for its run, so a signer can prompt for a PIN, and
// Ctrl-C then reaches the signer. Taken back when it goes.
class Terminal {
public:
    Terminal() : fd_(open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC)) {
        if (fd_ >= 0 && tcgetpgrp(fd_) != getpgrp()) {
            close(fd_);
            fd_ = -1;
        }
    }
    ~Terminal() {
        if (fd_ < 0) return;
        tcsetpgrp(fd_, getpgrp());
        close(fd_);
    }
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;
    bool Held() const { return fd_ >= 0; }
    void GiveTo(pid_t group) const {
        if (fd_ >= 0) tcsetpgrp(fd_, group);
    }

private:
    int fd_;
};

// `sh -c SCRIPT sh PATH` in a process group of its own; -1 when it cannot
// be started.
pid_t StartSigner(const std::string& script, const std::string& path, const HeldSignals& signals,
                  const Terminal& terminal) {
    const char* const argv[] = {"sh", "-c", script.c_str(), "sh", path.c_str(), nullptr};
    const pid_t pid = fork();
    if (pid == 0) {
        setpgid(0, 0);
        terminal.GiveTo(getpid());
        struct sigaction plain {};
        plain.sa_handler = SIG_DFL;
        sigemptyset(&plain.sa_mask);
        for (const int signal : kStopSignals) sigaction(signal, &plain, nullptr);
        sigprocmask(SIG_SETMASK, &signals.Previous(), nullptr);
        execv("/bin/sh", const_cast<char* const*>(argv));
        _exit(127);
    }
    if (pid > 0) {
        setpgid(pid, pid);  // also here, whichever of the two runs first
        terminal.GiveTo(pid);
    }
    return pid;
}

struct Ending {
    bool waited = false;  // the shell's status was read
    int status = 0;       // the shell's, from waitpid
    int stopSignal = 0;   // a stop signal the builder received meanwhile
};

// Waits for the shell. A stop signal is passed on to the signer's group,
// which is killed if it has not ended within the grace time.
Ending WaitForSigner(pid_t pid, const HeldSignals& signals) {
    Ending ending;
    std::chrono::steady_clock::time_point killAt{};
    const timespec tick{0, 100'000'000};
    for (;;) {
        const pid_t done = waitpid(pid, &ending.status, WNOHANG);
        ending.waited = done == pid;
        if (ending.waited || (done == -1 && errno != EINTR)) break;
        siginfo_t info;
        const int signal = sigtimedwait(&signals.Held(), &info, &tick);
        if (signal > 0 && signal != SIGCHLD && ending.stopSignal == 0) {
            ending.stopSignal = signal;
            kill(-pid, signal);
            killAt = std::chrono::steady_clock::now() + kGraceAfterStop;
        } else if (ending.stopSignal != 0 && std::chrono::steady_clock::now() >= killAt) {
            kill(-pid, SIGKILL);
        }
    }
    return ending;
}

// Whatever of the signer's group outlived its shell (a tool started in the
// background) is killed and waited for: nothing of it may touch the file
// after the builder has moved on.
void EndStragglers(pid_t group) {
    kill(-group, SIGKILL);
    while (waitpid(-group, nullptr, 0) > 0 || errno == EINTR) {
    }
}

}  // namespace

void RunSignCommand(const HostString& command, const fs::path& file) {
    const std::string script = SignScript(command);
    Ending ending;
    bool terminalGiven = false;
    {
        const HeldSignals signals;
        const Subreaper subreaper;
        const Terminal terminal;
        terminalGiven = terminal.Held();
        const pid_t pid = StartSigner(script, file.native(), signals, terminal);
        if (pid == -1)
            throw CommandFailed(std::string("--sign-command could not be run: ") + std::strerror(errno));
        ending = WaitForSigner(pid, signals);
        EndStragglers(pid);
    }  // the terminal back, the stop signals to their handlers again
    RemoveSignerScratch(file);

    // Ended as asked: by the builder's own signal, or by Ctrl-C at the
    // terminal the signer held. The handler removes the temporary file and
    // ends the builder by that signal.
    const bool interruptedAtTerminal =
        terminalGiven && ending.waited && WIFSIGNALED(ending.status) && WTERMSIG(ending.status) == SIGINT;
    if (ending.stopSignal != 0 || interruptedAtTerminal) {
        raise(ending.stopSignal != 0 ? ending.stopSignal : SIGINT);
        throw CommandFailed("interrupted; the output was not written");
    }
    if (!ending.waited) throw CommandFailed("--sign-command: its end could not be waited for; no setup file was written");
    if (WIFSIGNALED(ending.status))
        throw CommandFailed("--sign-command ended by signal " + std::to_string(WTERMSIG(ending.status)) +
                            "; no setup file was written");
    const int code = WIFEXITED(ending.status) ? WEXITSTATUS(ending.status) : -1;
    if (code != 0)
        throw CommandFailed("--sign-command failed with exit code " + std::to_string(code) +
                            "; no setup file was written");
}

}  // namespace vx::tool
