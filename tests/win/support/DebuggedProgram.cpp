#include "DebuggedProgram.h"

#include <future>
#include <memory>
#include <stdexcept>
#include <vector>

namespace vx::test {

namespace {

// OutputDebugString reaches a debugger as these exceptions or, translated, as
// an OUTPUT_DEBUG_STRING_EVENT; both are read here.
constexpr DWORD kPrintException = 0x40010006;      // DBG_PRINTEXCEPTION_C
constexpr DWORD kPrintExceptionWide = 0x4001000A;  // DBG_PRINTEXCEPTION_WIDE_C

std::wstring ReadNote(HANDLE process, const void* address, std::size_t length, bool wide) {
    if (!address || length == 0 || length > 4096) return {};
    std::vector<char> bytes(length * (wide ? 2 : 1));
    SIZE_T read = 0;
    if (!ReadProcessMemory(process, address, bytes.data(), bytes.size(), &read)) return {};
    std::wstring text;
    if (wide) {
        text.assign(reinterpret_cast<const wchar_t*>(bytes.data()), read / 2);
    } else {
        text.resize(read);
        text.resize(MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(read), text.data(),
                                        static_cast<int>(text.size())));
    }
    while (!text.empty() && text.back() == L'\0') text.pop_back();
    return text;
}

}  // namespace

DebuggedProgram::DebuggedProgram(const std::filesystem::path& program, const std::wstring& commandLine,
                                 const std::filesystem::path& folder, NoteHook onNote)
    : onNote_(std::move(onNote)) {
    // Only the thread that creates the program may wait for its debug events:
    // one thread does both and answers every event at once, so the program
    // runs freely between notes while the test's own thread watches windows.
    // Shared with the thread: it may still be inside set_value when this
    // constructor has returned.
    auto started = std::make_shared<std::promise<void>>();
    auto result = started->get_future();
    thread_ = std::thread([this, started, program, folder, line = commandLine]() mutable {
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION info{};
        if (!CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, FALSE, DEBUG_ONLY_THIS_PROCESS,
                            nullptr, folder.c_str(), &startup, &info)) {
            started->set_exception(std::make_exception_ptr(std::runtime_error("cannot start the program to debug")));
            return;
        }
        CloseHandle(info.hThread);
        // Should the test itself end early, the program ends with it.
        DebugSetProcessKillOnExit(TRUE);
        process_ = info.hProcess;
        processId_ = info.dwProcessId;
        started->set_value();
        AnswerEvents();
    });
    try {
        result.get();
    } catch (...) {
        thread_.join();
        throw;
    }
}

DebuggedProgram::~DebuggedProgram() {
    if (WaitForSingleObject(process_, 0) == WAIT_TIMEOUT) TerminateProcess(process_, 999);
    thread_.join();
    CloseHandle(process_);
}

void DebuggedProgram::AnswerEvents() {
    bool loaderBreakpoint = true;
    for (;;) {
        DEBUG_EVENT event{};
        if (!WaitForDebugEvent(&event, INFINITE)) return;
        DWORD answer = DBG_CONTINUE;
        switch (event.dwDebugEventCode) {
        case CREATE_PROCESS_DEBUG_EVENT:
            if (event.u.CreateProcessInfo.hFile) CloseHandle(event.u.CreateProcessInfo.hFile);
            break;
        case LOAD_DLL_DEBUG_EVENT:
            if (event.u.LoadDll.hFile) CloseHandle(event.u.LoadDll.hFile);
            break;
        case OUTPUT_DEBUG_STRING_EVENT: {
            const auto& note = event.u.DebugString;
            onNote_(processId_, ReadNote(process_, note.lpDebugStringData, note.nDebugStringLength, note.fUnicode != 0));
            break;
        }
        case EXCEPTION_DEBUG_EVENT: {
            const EXCEPTION_RECORD& record = event.u.Exception.ExceptionRecord;
            if (record.ExceptionCode == EXCEPTION_BREAKPOINT && loaderBreakpoint) {
                loaderBreakpoint = false;  // the loader's greeting to a debugger
            } else if ((record.ExceptionCode == kPrintException || record.ExceptionCode == kPrintExceptionWide) &&
                       record.NumberParameters >= 2) {
                onNote_(processId_, ReadNote(process_, reinterpret_cast<const void*>(record.ExceptionInformation[1]),
                                 record.ExceptionInformation[0], record.ExceptionCode == kPrintExceptionWide));
            } else {
                // C++ exceptions and the like: the program's own handlers deal with them.
                answer = DBG_EXCEPTION_NOT_HANDLED;
            }
            break;
        }
        default:
            break;
        }
        ContinueDebugEvent(event.dwProcessId, event.dwThreadId, answer);
        if (event.dwDebugEventCode == EXIT_PROCESS_DEBUG_EVENT) return;
    }
}

}  // namespace vx::test
