#include "platform/win/Processes.h"

#include <windows.h>
#include <tlhelp32.h>

#include "platform/win/Handles.h"

namespace vx::win {

namespace {

// Empty when it cannot be read (a protected process).
std::wstring ProgramPathOn(HANDLE process) {
    std::wstring path(32768, L'\0');
    DWORD length = static_cast<DWORD>(path.size());
    if (!QueryFullProcessImageNameW(process, 0, path.data(), &length)) return {};
    path.resize(length);
    return path;
}

// Empty when the process cannot be opened (another user's, a protected one).
std::wstring ProgramPathOf(DWORD processId) {
    const UniqueHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
    return process ? ProgramPathOn(process.get()) : std::wstring();
}

}  // namespace

std::vector<ProcessEntry> ListProcesses() {
    std::vector<ProcessEntry> processes;
    const UniqueHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot) return processes;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot.get(), &entry); more; more = Process32NextW(snapshot.get(), &entry))
        processes.push_back({entry.th32ProcessID, entry.szExeFile, ProgramPathOf(entry.th32ProcessID)});
    return processes;
}

ProcessStop EndProcessAndWait(const ProcessEntry& listed, unsigned long waitMs) {
    const UniqueHandle process(
        OpenProcess(PROCESS_TERMINATE | PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE, FALSE, listed.id));
    if (!process) return ProcessStop::CannotOpen;
    // The handle holds the process: once its file is the listed one, the id
    // cannot pass to another program before the end.
    const std::wstring path = ProgramPathOn(process.get());
    if (path.empty() || listed.path.empty() ||
        CompareStringOrdinal(path.c_str(), -1, listed.path.c_str(), -1, TRUE) != CSTR_EQUAL)
        return ProcessStop::NotTheSame;
    TerminateProcess(process.get(), 0);
    return WaitForSingleObject(process.get(), waitMs) == WAIT_OBJECT_0 ? ProcessStop::Ended : ProcessStop::StillRunning;
}

const char* ProcessStopText(ProcessStop stop) {
    switch (stop) {
        case ProcessStop::Ended: return "process ended";
        case ProcessStop::StillRunning: return "process did NOT end";
        case ProcessStop::NotTheSame: return "process left running (its id no longer names the program listed)";
        case ProcessStop::CannotOpen: break;
    }
    return "process did NOT end (it cannot be opened)";
}

std::uint32_t CurrentProcessId() { return GetCurrentProcessId(); }

}  // namespace vx::win
