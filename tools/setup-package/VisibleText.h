#pragma once
// Texts for messages with their control characters spelled out, so that a
// name ending in a carriage return or holding a tab shows as "name\r".
#include <cstdio>
#include <string>
#include <string_view>

namespace vx::tool {

inline std::string VisibleText(std::string_view utf8) {
    std::string shown;
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == '\r') shown += "\\r";
        else if (byte == '\n') shown += "\\n";
        else if (byte == '\t') shown += "\\t";
        else if (byte < 0x20 || byte == 0x7F) {
            char code[8];
            std::snprintf(code, sizeof code, "\\x%02X", byte);
            shown += code;
        } else {
            shown += c;
        }
    }
    return shown;
}

// "1 file", "2 files".
inline std::string CountOf(std::size_t count, const char* singular, const char* plural) {
    return std::to_string(count) + " " + (count == 1 ? singular : plural);
}

}  // namespace vx::tool
