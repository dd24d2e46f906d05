#include "base/AnsiText.h"

namespace vx {

std::size_t FileNameStart(std::string_view path) {
    std::size_t start = 0;
    for (std::size_t i = 0; i < path.size(); i += CharLength(path, i))
        if (path[i] == '\\' || path[i] == ':' || path[i] == '/') start = i + 1;
    return start;
}

std::string AsciiUpper(std::string_view text) {
    std::string result(text);
    for (char& c : result)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return result;
}

bool SameAsciiNoCase(std::string_view a, std::string_view b) { return AsciiUpper(a) == AsciiUpper(b); }

bool ParseDecimal(std::string_view text, long long max, long long& value) {
    if (text.empty()) return false;
    long long result = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        result = result * 10 + (c - '0');
        if (result > max) return false;
    }
    value = result;
    return true;
}

}  // namespace vx
