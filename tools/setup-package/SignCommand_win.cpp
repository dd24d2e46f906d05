#include <windows.h>

#include <string>
#include <system_error>

#include "platform/win/Handles.h"
#include "tools/setup-package/Interrupt.h"
#include "tools/setup-package/SignCommand.h"
#include "tools/setup-package/ToolErrors.h"

namespace vx::tool {

namespace fs = std::filesystem;
using win::UniqueHandle;

namespace {

// How long a killed signer's processes have to be gone.
constexpr DWORD kEndWaitMs = 5000;

std::string LastErrorText() { return std::system_category().message(static_cast<int>(GetLastError())); }

// The job that holds the signer and all it starts: ended as one, and by the
// system when its last handle goes with the builder (ended, console closed).
UniqueHandle SignerJob() {
    UniqueHandle job(CreateJobObjectW(nullptr, nullptr));
    if (!job) throw CommandFailed("--sign-command could not be run: no job object (" + LastErrorText() + ")");
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    SetInformationJobObject(job.get(), JobObjectExtendedLimitInformation, &limits, sizeof limits);
    return job;
}

// The path in the builder's environment for the signer's run: the signer's
// cmd inherits it.
class SignFileVariable {
public:
    explicit SignFileVariable(const std::wstring& path) : name_(Widen(kSignFileVariable)) {
        if (!SetEnvironmentVariableW(name_.c_str(), path.c_str()))
            throw CommandFailed("--sign-command could not be run: " + LastErrorText());
    }
    ~SignFileVariable() { SetEnvironmentVariableW(name_.c_str(), nullptr); }
    SignFileVariable(const SignFileVariable&) = delete;
    SignFileVariable& operator=(const SignFileVariable&) = delete;

private:
    std::wstring name_;
};

std::wstring CmdPath() {
    wchar_t folder[MAX_PATH];
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    return std::wstring(folder, length > 0 && length < MAX_PATH ? length : 0) + L"\\cmd.exe";
}

// Ends what is left of the signer (everything after a stop; what it left
// running in the background otherwise) and waits until it is gone.
void EndSigner(HANDLE job, HANDLE shell) {
    TerminateJobObject(job, 1);
    TerminateProcess(shell, 1);  // when the job could not take it
    WaitForSingleObject(shell, kEndWaitMs);
    for (DWORD waited = 0; waited < kEndWaitMs; waited += 10) {
        JOBOBJECT_BASIC_ACCOUNTING_INFORMATION accounting{};
        if (!QueryInformationJobObject(job, JobObjectBasicAccountingInformation, &accounting, sizeof accounting,
                                       nullptr) ||
            accounting.ActiveProcesses == 0)
            break;
        Sleep(10);
    }
}

}  // namespace

void RunSignCommand(const HostString& command, const fs::path& file) {
    const std::wstring cmd = CmdPath();
    // /d: no AutoRun commands; /v:off: "!" is no variable; /s: the outer
    // quotes are taken off and nothing else.
    std::wstring line = L"\"" + cmd + L"\" /d /v:off /s /c \"" + SignScript(command) + L"\"";
    const SignFileVariable variable(file.native());
    const UniqueHandle job = SignerJob();

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(cmd.c_str(), line.data(), nullptr, nullptr, TRUE, CREATE_SUSPENDED, nullptr, nullptr,
                        &startup, &started))
        throw CommandFailed("--sign-command could not be run: " + LastErrorText());
    const UniqueHandle shell(started.hProcess), thread(started.hThread);
    AssignProcessToJobObject(job.get(), shell.get());  // without it the console's Ctrl-C still reaches the signer
    ResumeThread(thread.get());

    bool interrupted = false;
    while (WaitForSingleObject(shell.get(), 100) == WAIT_TIMEOUT)
        if ((interrupted = InterruptRequested())) break;
    EndSigner(job.get(), shell.get());
    DWORD code = 1;
    GetExitCodeProcess(shell.get(), &code);
    RemoveSignerScratch(file);

    if (interrupted || InterruptRequested()) throw CommandFailed("interrupted; the output was not written");
    if (code != 0)
        throw CommandFailed("--sign-command failed with exit code " + std::to_string(code) +
                            "; no setup file was written");
}

}  // namespace vx::tool
