#pragma once
// A number's decimal digits, padded on the left to `width` with `pad`: the
// program's few formatted numbers without the C library's printf family,
// which would add about 25 KB to the setup program.
#include <cstddef>
#include <string>

namespace vx {

inline std::string PaddedDecimal(unsigned long long value, std::size_t width = 0, char pad = '0') {
    std::string digits = std::to_string(value);
    if (digits.size() < width) digits.insert(0, width - digits.size(), pad);
    return digits;
}

}  // namespace vx
