#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace vx {

// "%d.%d.%4d.%d" of the file version words: 1.2.1121.0, and 1.2.   5.0 for a
// third number below 1000 (blank padded, so such numbers compare by value).
std::string FormatVersionText(std::uint32_t fileVersionMS, std::uint32_t fileVersionLS);

// Byte-wise comparison as unsigned values; a text that is the start of the
// other is the lesser. Negative, zero or positive like memcmp. Texts compare
// by characters, not numbers: "1.10..." is less than "1.2...".
int CompareVersionText(std::string_view a, std::string_view b);

}  // namespace vx
