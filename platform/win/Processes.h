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
// Ends a process with exit code 0 and waits up to `waitMs` until it has
// ended (its files are free then). False when it cannot be opened or has not
// ended in time.
bool EndProcessAndWait(std::uint32_t processId, unsigned long waitMs);
std::uint32_t CurrentProcessId();

}  // namespace vx::win
