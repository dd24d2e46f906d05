#include "platform/win/ProgramProcesses.h"

namespace vx::win {

UniqueHandle StartProcess(const std::wstring& program, const std::wstring& commandLine, const std::wstring& folder) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    std::wstring line = commandLine;  // CreateProcessW may write into it
    if (!CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        folder.empty() ? nullptr : folder.c_str(), &startup, &info))
        return UniqueHandle();
    CloseHandle(info.hThread);
    return UniqueHandle(info.hProcess);
}

bool StartHiddenConsoleProgram(const std::wstring& commandLine, const std::wstring& folder) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    std::wstring line = commandLine;
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW | DETACHED_PROCESS, nullptr,
                        folder.empty() ? nullptr : folder.c_str(), &startup, &info))
        return false;
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
    return true;
}

std::wstring SystemProgramsFolder() {
    wchar_t folder[MAX_PATH + 1] = {};
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH + 1);
    return std::wstring(folder, length <= MAX_PATH ? length : 0);
}

int WaitForExitCode(const UniqueHandle& process) {
    if (!process || WaitForSingleObject(process.get(), INFINITE) != WAIT_OBJECT_0) return 1;
    DWORD code = 1;
    if (!GetExitCodeProcess(process.get(), &code)) return 1;
    return static_cast<int>(code);
}

}  // namespace vx::win
