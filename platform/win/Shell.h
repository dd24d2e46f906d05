#pragma once
// Program starts and shell requests, on code page 936 texts. A missing
// optional argument is passed as a null pointer, an empty text as "".
#include <windows.h>

#include <optional>
#include <string>

namespace vx::win {

void ShellExecuteCp936(HWND owner, const std::string& verb, const std::string& file,
                       const std::optional<std::string>& parameters, const std::optional<std::string>& directory,
                       int showCommand);

// Text for the debugger output.
void OutputDebugCp936(const std::string& text);

}  // namespace vx::win
