#include "engine/package/SuffixArray.h"

#include <algorithm>

namespace vx {

namespace {

// S- and L-types of the suffixes, one bit each.
class Types {
public:
    explicit Types(std::int32_t n) : bits_((static_cast<std::size_t>(n) + 7) / 8, 0) {}
    bool S(std::int32_t i) const { return bits_[i >> 3] >> (i & 7) & 1; }
    void Set(std::int32_t i, bool s) {
        if (s)
            bits_[i >> 3] |= std::uint8_t(1u << (i & 7));
        else
            bits_[i >> 3] &= std::uint8_t(~(1u << (i & 7)));
    }
    // A leftmost S-suffix.
    bool Lms(std::int32_t i) const { return i > 0 && S(i) && !S(i - 1); }

private:
    std::vector<std::uint8_t> bits_;
};

template <typename Text>
void Buckets(const Text& text, std::int32_t n, std::int32_t k, std::vector<std::int32_t>& bucket, bool ends) {
    std::fill(bucket.begin(), bucket.end(), 0);
    for (std::int32_t i = 0; i < n; ++i) ++bucket[text(i)];
    std::int32_t sum = 0;
    for (std::int32_t c = 0; c <= k; ++c) {
        sum += bucket[c];
        bucket[c] = ends ? sum : sum - bucket[c];
    }
}

template <typename Text>
void Induce(const Text& text, const Types& types, std::int32_t* sa, std::int32_t n, std::int32_t k,
            std::vector<std::int32_t>& bucket) {
    Buckets(text, n, k, bucket, false);
    for (std::int32_t i = 0; i < n; ++i) {
        const std::int32_t j = sa[i] - 1;
        if (sa[i] > 0 && !types.S(j)) sa[bucket[text(j)]++] = j;
    }
    Buckets(text, n, k, bucket, true);
    for (std::int32_t i = n - 1; i >= 0; --i) {
        const std::int32_t j = sa[i] - 1;
        if (sa[i] > 0 && types.S(j)) sa[--bucket[text(j)]] = j;
    }
}

// The reduced string of a recursion step.
struct Symbols {
    const std::int32_t* symbols;
    std::int32_t operator()(std::int32_t i) const { return symbols[i]; }
};

// Bytes as symbols 1..256 behind a sentinel 0 standing for the end.
struct BytesWithEnd {
    const std::uint8_t* bytes;
    std::int32_t n;
    std::int32_t operator()(std::int32_t i) const { return i == n ? 0 : std::int32_t(bytes[i]) + 1; }
};

// SA-IS over a text whose last symbol (n - 1) is a unique smallest sentinel
// 0; symbols are 0..k. `sa` holds n entries.
template <typename Text>
void SaIs(const Text& text, std::int32_t* sa, std::int32_t n, std::int32_t k) {
    if (n == 1) {
        sa[0] = 0;
        return;
    }
    Types types(n);
    types.Set(n - 1, true);
    types.Set(n - 2, false);
    for (std::int32_t i = n - 3; i >= 0; --i)
        types.Set(i, text(i) < text(i + 1) || (text(i) == text(i + 1) && types.S(i + 1)));

    // Sort the LMS substrings by one induction from their unsorted places.
    std::vector<std::int32_t> bucket(static_cast<std::size_t>(k) + 1);
    Buckets(text, n, k, bucket, true);
    std::fill(sa, sa + n, -1);
    for (std::int32_t i = 1; i < n; ++i)
        if (types.Lms(i)) sa[--bucket[text(i)]] = i;
    Induce(text, types, sa, n, k, bucket);

    std::int32_t n1 = 0;
    for (std::int32_t i = 0; i < n; ++i)
        if (types.Lms(sa[i])) sa[n1++] = sa[i];

    // Name each LMS substring by its rank; equal substrings share a name.
    std::fill(sa + n1, sa + n, -1);
    std::int32_t names = 0, previous = -1;
    for (std::int32_t i = 0; i < n1; ++i) {
        const std::int32_t position = sa[i];
        bool differs = previous < 0;
        for (std::int32_t d = 0; !differs; ++d) {
            if (text(position + d) != text(previous + d) || types.S(position + d) != types.S(previous + d))
                differs = true;
            else if (d > 0 && (types.Lms(position + d) || types.Lms(previous + d)))
                break;
        }
        if (differs) {
            ++names;
            previous = position;
        }
        sa[n1 + position / 2] = names - 1;
    }
    for (std::int32_t i = n - 1, j = n - 1; i >= n1; --i)
        if (sa[i] >= 0) sa[j--] = sa[i];

    // The reduced string's suffix array: recursively, or directly when every
    // name is unique.
    std::int32_t* reduced = sa + n - n1;
    if (names < n1)
        SaIs(Symbols{reduced}, sa, n1, names - 1);
    else
        for (std::int32_t i = 0; i < n1; ++i) sa[reduced[i]] = i;

    // Place the LMS suffixes in their sorted order, then induce the rest.
    for (std::int32_t i = 1, j = 0; i < n; ++i)
        if (types.Lms(i)) reduced[j++] = i;
    for (std::int32_t i = 0; i < n1; ++i) sa[i] = reduced[sa[i]];
    std::fill(sa + n1, sa + n, -1);
    Buckets(text, n, k, bucket, true);
    for (std::int32_t i = n1 - 1; i >= 0; --i) {
        const std::int32_t j = sa[i];
        sa[i] = -1;
        sa[--bucket[text(j)]] = j;
    }
    Induce(text, types, sa, n, k, bucket);
}

}  // namespace

std::vector<std::int32_t> BuildSuffixArray(const std::uint8_t* bytes, std::int32_t n) {
    std::vector<std::int32_t> sa(static_cast<std::size_t>(n) + 1);
    SaIs(BytesWithEnd{bytes, n}, sa.data(), n + 1, 256);
    return sa;
}

}  // namespace vx
