#pragma once
// The processes of the system, from one walk of a process snapshot: the
// setup stops the product's programs by image name, the uninstaller those
// whose program file lies in the install folder.
#include <cstdint>
#include <string>
#include <vector>

namespace vx::win {

struct ProcessEntry {
    std::uint32_t id = 0;
    std::wstring imageName;  // as the process snapshot reports it
    std::wstring path;       // the program file's full path; empty when it cannot be read
};

// Every process in one snapshot; empty when no snapshot can be taken.
std::vector<ProcessEntry> ListProcesses();
enum class ProcessStop {
    Ended,
    StillRunning,  // ended, but not gone within the wait
    NotTheSame,    // its id now belongs to another program (or its file cannot be read): left alone
    CannotOpen,
};

// Ends a listed process with exit code 0 and waits up to `waitMs` until it
// has ended (its files are free then). The program file is read again on the
// very handle that ends it and must be the listed one: an id that a new
// process took over meanwhile never ends an unrelated program.
ProcessStop EndProcessAndWait(const ProcessEntry& process, unsigned long waitMs);
// The words of a log line for each outcome.
const char* ProcessStopText(ProcessStop stop);
std::uint32_t CurrentProcessId();

}  // namespace vx::win
