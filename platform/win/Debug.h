#pragma once
// Developer notes for an attached debugger: where the program is in its work.
// Tests that run the program as its debugger stop it at these notes to act at
// an exact point; without a debugger they cost one check.
#include <string>

namespace vx::win {

// `text` in code page 936; sent only while a debugger is attached.
void DebugNote(const std::string& text);

}  // namespace vx::win
