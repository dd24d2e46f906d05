#pragma once
#include <string_view>

namespace vx::win {

// The bytes of a named RCDATA resource of the program; empty when missing.
std::string_view ResourceData(const wchar_t* name);

}  // namespace vx::win
