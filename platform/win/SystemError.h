#pragma once
// The system's own text for an error code, for logs a person reads.
#include <windows.h>

#include <string>

namespace vx::win {

// Code page 936 text, e.g. "拒绝访问。 (error 5)"; only the number when the
// system has no text for it.
std::string SystemErrorText(DWORD error);

}  // namespace vx::win
