#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace vx::win {

// The bytes of a named RCDATA resource of the program; empty when missing.
std::string_view ResourceData(const wchar_t* name);

// The names of the program's RCDATA resources (numbered ones left out).
std::vector<std::wstring> ResourceNames();

}  // namespace vx::win
