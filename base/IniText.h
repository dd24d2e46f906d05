#pragma once
// Setting one key of an initialisation file's text, the way the system's
// profile writer does it: other sections, keys, comments and blank lines
// stay as they were; section and key names match without regard to ASCII
// letter case; a new key goes after the last line of its section, a new
// section at the end. Lines end in CR LF. Bytes are code page 936 texts.
#include <string>
#include <string_view>

namespace vx {

std::string SetIniValue(std::string_view text, std::string_view section, std::string_view key,
                        std::string_view value);

}  // namespace vx
