#pragma once
// The suffix array of a byte string (SA-IS, linear time), for finding the
// longest matches of a new file in its base.
#include <cstdint>
#include <vector>

namespace vx {

// Sorted start positions of every suffix of `bytes`, the empty suffix
// included: n + 1 entries, the first of them n. Strings up to 2 GiB - 2.
std::vector<std::int32_t> BuildSuffixArray(const std::uint8_t* bytes, std::int32_t n);

}  // namespace vx
