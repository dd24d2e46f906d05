#pragma once
// A program started with the test as its debugger, so that the test can act
// at exact points of its work: the program's developer notes (DebugNote)
// reach the test while the program stands still.
#include <windows.h>

#include <filesystem>
#include <functional>
#include <string>
#include <thread>

namespace vx::test {

class DebuggedProgram {
public:
    // Called on the debugging thread at each note, while every thread of the
    // program is stopped; the program goes on when it returns.
    using NoteHook = std::function<void(DWORD processId, const std::wstring& note)>;

    DebuggedProgram(const std::filesystem::path& program, const std::wstring& commandLine,
                    const std::filesystem::path& folder, NoteHook onNote);
    // Ends the program if it still runs, then waits for the debugging thread.
    ~DebuggedProgram();
    DebuggedProgram(const DebuggedProgram&) = delete;
    DebuggedProgram& operator=(const DebuggedProgram&) = delete;

    // Signalled once the program has ended and its last event was answered.
    HANDLE Process() const { return process_; }
    DWORD Id() const { return processId_; }

private:
    void AnswerEvents();

    NoteHook onNote_;
    HANDLE process_ = nullptr;
    DWORD processId_ = 0;
    std::thread thread_;
};

}  // namespace vx::test
