#include "engine/package/SplitFields.h"

#include "base/AnsiText.h"

namespace vx {

namespace {
bool IsSeparator(char c) { return c == '|' || c == '\r' || c == '\n'; }
}  // namespace

std::vector<std::string> SplitFields(std::string_view text) {
    std::vector<std::string> fields;
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n) {
        while (i < n && IsSeparator(text[i])) ++i;
        const std::size_t start = i;
        while (i < n && !IsSeparator(text[i])) {
            const char c = text[i];
            if (c == '\'' || c == '"') {
                const auto close = text.find(c, i + 1);
                i = close == std::string_view::npos ? n : close + 1;
            } else {
                i += CharLength(text, i);
            }
        }
        if (i > start) fields.emplace_back(text.substr(start, i - start));
        if (i < n) ++i;  // the separator that stopped the scan
    }
    return fields;
}

}  // namespace vx
