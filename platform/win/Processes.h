#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace vx::win {

struct ProcessEntry {
    std::uint32_t id = 0;
    std::string imageName;  // as the process snapshot reports it, code page 936
};

// Every process in a snapshot; empty when no snapshot can be taken.
std::vector<ProcessEntry> ListProcesses();
// Asks a process to end with exit code 0, without waiting. False when it
// cannot be opened or terminated.
bool RequestTermination(std::uint32_t processId);
std::uint32_t CurrentProcessId();

}  // namespace vx::win
