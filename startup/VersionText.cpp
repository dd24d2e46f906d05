#include "startup/VersionText.h"

#include "base/DecimalText.h"

namespace vx {

std::string FormatVersionText(std::uint32_t ms, std::uint32_t ls) {
    // The third part is padded with blanks to four places (" 121"), as the
    // version texts the installed-copy check compares have always been.
    return PaddedDecimal(ms >> 16) + "." + PaddedDecimal(ms & 0xFFFF) + "." + PaddedDecimal(ls >> 16, 4, ' ') + "." +
           PaddedDecimal(ls & 0xFFFF);
}

int CompareVersionText(std::string_view a, std::string_view b) {
    const std::size_t common = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < common; ++i) {
        const auto x = static_cast<unsigned char>(a[i]);
        const auto y = static_cast<unsigned char>(b[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

}  // namespace vx
