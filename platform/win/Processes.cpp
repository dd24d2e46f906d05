#include "platform/win/Processes.h"

#include <windows.h>
#include <tlhelp32.h>

#include "platform/win/Handles.h"

namespace vx::win {

namespace {

// Empty when the process cannot be opened (another user's, a protected one).
std::wstring ProgramPathOf(DWORD processId) {
    const UniqueHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
    if (!process) return {};
    std::wstring path(32768, L'\0');
    DWORD length = static_cast<DWORD>(path.size());
    if (!QueryFullProcessImageNameW(process.get(), 0, path.data(), &length)) return {};
    path.resize(length);
    return path;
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

bool EndProcessAndWait(std::uint32_t processId, unsigned long waitMs) {
    const UniqueHandle process(OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, processId));
    if (!process) return false;
    TerminateProcess(process.get(), 0);
    return WaitForSingleObject(process.get(), waitMs) == WAIT_OBJECT_0;
}

std::uint32_t CurrentProcessId() { return GetCurrentProcessId(); }

}  // namespace vx::win
