#include "platform/win/Debug.h"

#include <windows.h>

#include "platform/TextCp936.h"

namespace vx::win {

void DebugNote(const std::string& text) {
    if (IsDebuggerPresent()) OutputDebugStringW(Cp936ToWide(text).c_str());
}

}  // namespace vx::win
