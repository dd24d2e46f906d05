#pragma once
// Makes the delta of a new file against its base (the builder's side; see
// DeltaFormat.h). Matching as bsdiff does: the suffix array of the base
// gives the longest match for each place of the new file; a match is grown
// forwards and backwards over bytes that mostly agree, so code moved by a
// few bytes becomes a copy with small differences.
#include <cstdint>
#include <string>
#include <string_view>

namespace vx {

// The largest base a delta is made against: the encoder holds the base, its
// suffix array (4 bytes a byte), the new file and its diff and extra bytes:
// about 8 x this (512 MiB) at the most.
inline constexpr std::uint64_t kDeltaBaseLimit = 64ull << 20;

// The delta making `target` from `base` (base at most kDeltaBaseLimit),
// its streams deflated at zlib `level`. The same inputs give the same bytes.
std::string EncodeDelta(std::string_view base, std::string_view target, int level = 9);

}  // namespace vx
