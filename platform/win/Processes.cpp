#include "platform/win/Processes.h"

#include <windows.h>
#include <tlhelp32.h>

#include "platform/TextCp936.h"
#include "platform/win/Handles.h"

namespace vx::win {

std::vector<ProcessEntry> ListProcesses() {
    std::vector<ProcessEntry> processes;
    const UniqueHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot) return processes;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot.get(), &entry); more; more = Process32NextW(snapshot.get(), &entry)) {
        // A name that code page 936 cannot hold cannot match a product name.
        if (auto name = WideToCp936(entry.szExeFile)) processes.push_back({entry.th32ProcessID, std::move(*name)});
    }
    return processes;
}

bool RequestTermination(std::uint32_t processId) {
    const UniqueHandle process(OpenProcess(PROCESS_TERMINATE, FALSE, processId));
    return process && TerminateProcess(process.get(), 0);
}

std::uint32_t CurrentProcessId() { return GetCurrentProcessId(); }

}  // namespace vx::win
