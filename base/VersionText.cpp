#include "base/VersionText.h"

#include "base/DecimalText.h"

namespace vx {

std::string FormatVersionText(std::uint32_t ms, std::uint32_t ls) {
    // The third part is padded with blanks to four places (" 121"), as the
    // version texts of the product have always been written.
    return PaddedDecimal(ms >> 16) + "." + PaddedDecimal(ms & 0xFFFF) + "." + PaddedDecimal(ls >> 16, 4, ' ') + "." +
           PaddedDecimal(ls & 0xFFFF);
}

std::optional<VersionNumbers> ParseVersionText(std::string_view text) {
    std::uint32_t parts[4] = {};
    std::size_t at = 0;
    for (int i = 0; i < 4; ++i) {
        if (i > 0) {
            if (at >= text.size() || text[at] != '.') return std::nullopt;
            ++at;
        }
        while (at < text.size() && text[at] == ' ') ++at;
        const std::size_t start = at;
        for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
            parts[i] = parts[i] * 10 + static_cast<std::uint32_t>(text[at] - '0');
            if (parts[i] > 0xFFFF) return std::nullopt;
        }
        if (at == start) return std::nullopt;
    }
    if (at != text.size()) return std::nullopt;
    return VersionNumbers{parts[0] << 16 | parts[1], parts[2] << 16 | parts[3]};
}

int CompareVersionText(std::string_view a, std::string_view b) {
    const VersionNumbers x = ParseVersionText(a).value_or(VersionNumbers{});
    const VersionNumbers y = ParseVersionText(b).value_or(VersionNumbers{});
    if (x.ms != y.ms) return x.ms < y.ms ? -1 : 1;
    if (x.ls != y.ls) return x.ls < y.ls ? -1 : 1;
    return 0;
}

std::string DottedVersionText(const VersionNumbers& v) {
    return std::to_string(v.ms >> 16) + "." + std::to_string(v.ms & 0xFFFF) + "." + std::to_string(v.ls >> 16) + "." +
           std::to_string(v.ls & 0xFFFF);
}

}  // namespace vx
