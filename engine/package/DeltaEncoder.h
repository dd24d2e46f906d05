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

// The most of a base one suffix array covers (4 bytes a byte): a larger base
// is matched a piece of the new file at a time against this much of the base
// around the same relative place.
inline constexpr std::uint64_t kDeltaBaseLimit = 64ull << 20;
// The largest files a delta is made for: the encoder holds both, their diff
// and extra bytes and one suffix array, about 4 x this + 256 MiB.
inline constexpr std::uint64_t kDeltaFileLimit = 256ull << 20;

// The delta making `target` from `base` (each at most kDeltaFileLimit), its
// streams deflated at zlib `level`. The same inputs give the same bytes.
// `matchWindow` is kDeltaBaseLimit but in tests.
std::string EncodeDelta(std::string_view base, std::string_view target, int level = 9,
                        std::uint64_t matchWindow = kDeltaBaseLimit);

}  // namespace vx
