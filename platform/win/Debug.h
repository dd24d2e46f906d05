#pragma once
// Notes for a developer's debugger.
#include <string>

namespace vx::win {

// Sends the text to the debugger output, only when a debugger is attached.
void DebugNote(const std::string& text);

}  // namespace vx::win
