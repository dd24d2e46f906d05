#include "engine/package/AnsiText.h"

namespace vx {

std::string AsciiUpper(std::string_view text) {
    std::string result(text);
    for (char& c : result)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return result;
}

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
