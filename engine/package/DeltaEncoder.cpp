#include "engine/package/DeltaEncoder.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "base/Sha256.h"
#include "engine/package/DeltaFormat.h"
#include "engine/package/SuffixArray.h"

namespace vx {

namespace {

using Index = std::int64_t;

// How many more bytes a new match must bring than the current copy already
// agrees on: bsdiff takes 8; 4 takes a better match sooner: on a real
// program pair 2 % smaller than with 8 (just under bsdiff's own), where 16
// and 32 give 4 % and 19 % larger deltas.
constexpr Index kMatchSlack = 4;

struct Instruction {
    std::int64_t seek;     // applied to the base position before the copy
    std::uint64_t copy;    // base bytes plus diff bytes
    std::uint64_t add;     // extra bytes
    std::uint64_t diffAt;  // where its bytes start in the diff and extra buffers
    std::uint64_t extraAt;
};

Index MatchLength(const std::uint8_t* a, Index aLength, const std::uint8_t* b, Index bLength) {
    Index i = 0;
    const Index limit = std::min(aLength, bLength);
    while (i < limit && a[i] == b[i]) ++i;
    return i;
}

// The longest prefix of `target` found in the base, by binary search of the
// suffix array.
class Matcher {
public:
    explicit Matcher(std::string_view base)
        : base_(reinterpret_cast<const std::uint8_t*>(base.data())), size_(static_cast<Index>(base.size())),
          suffixes_(BuildSuffixArray(base_, static_cast<std::int32_t>(size_))) {}

    Index Longest(const std::uint8_t* target, Index length, Index& position) const {
        Index low = 0, high = size_;
        while (high - low >= 2) {
            const Index middle = low + (high - low) / 2;
            const Index at = suffixes_[middle];
            const Index n = std::min(size_ - at, length);
            if (std::memcmp(base_ + at, target, static_cast<std::size_t>(n)) < 0)
                low = middle;
            else
                high = middle;
        }
        const Index lowAt = suffixes_[low], highAt = suffixes_[high];
        const Index x = MatchLength(base_ + lowAt, size_ - lowAt, target, length);
        const Index y = MatchLength(base_ + highAt, size_ - highAt, target, length);
        position = x > y ? lowAt : highAt;
        return std::max(x, y);
    }

private:
    const std::uint8_t* base_;
    Index size_;
    std::vector<std::int32_t> suffixes_;
};

void PutNumber(std::string& out, std::uint64_t value) {
    do {
        std::uint8_t byte = value & 0x7F;
        value >>= 7;
        if (value) byte |= 0x80;
        out += static_cast<char>(byte);
    } while (value);
}

void PutSigned(std::string& out, std::int64_t value) {
    PutNumber(out, (static_cast<std::uint64_t>(value) << 1) ^ static_cast<std::uint64_t>(value >> 63));
}

void PutLittle(std::string& out, std::uint64_t value, int count) {
    for (int i = 0; i < count; ++i) out += static_cast<char>(value >> (8 * i));
}

// The diff bytes as runs: zeros (where the copy is exact), then bytes that
// differ; the zeros, mostly, cost a number instead of deflate's 258-byte
// matches.
std::string DiffRuns(const std::uint8_t* diff, std::size_t length) {
    std::string out;
    for (std::size_t i = 0; i < length;) {
        std::size_t j = i;
        while (j < length && diff[j] == 0) ++j;
        std::size_t k = j;
        while (k < length && diff[k] != 0) ++k;
        PutNumber(out, j - i);
        PutNumber(out, k - j);
        out.append(reinterpret_cast<const char*>(diff + j), k - j);
        i = k;
    }
    return out;
}

std::string Deflate(const std::uint8_t* data, std::size_t length, int level) {
    std::string out(compressBound(static_cast<uLong>(length)), '\0');
    uLongf outLength = static_cast<uLongf>(out.size());
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &outLength, data, static_cast<uLong>(length), level) != Z_OK)
        throw std::runtime_error("cannot compress a delta stream");
    out.resize(outLength);
    return out;
}

// bsdiff's scan: instructions, diff bytes (new minus base over each copy)
// and extra bytes (new bytes with no copy), in order.
// `baseText` is the part of the base from `baseOffset` on that the target
// piece is matched against; `basePosition` is where the decoder stands in
// the whole base, carried from piece to piece.
void Scan(std::string_view baseText, Index baseOffset, std::string_view targetText, Index& basePosition,
          std::vector<Instruction>& instructions, std::vector<std::uint8_t>& diff, std::vector<std::uint8_t>& extra) {
    const auto* base = reinterpret_cast<const std::uint8_t*>(baseText.data());
    const auto* target = reinterpret_cast<const std::uint8_t*>(targetText.data());
    const Index baseSize = static_cast<Index>(baseText.size()), targetSize = static_cast<Index>(targetText.size());
    const Matcher matcher(baseText);

    Index scan = 0, length = 0, position = 0, lastScan = 0, lastPosition = 0, lastOffset = 0;
    while (scan < targetSize) {
        Index oldScore = 0;
        Index scoredTo = scan += length;
        for (; scan < targetSize; ++scan) {
            length = matcher.Longest(target + scan, targetSize - scan, position);
            for (; scoredTo < scan + length; ++scoredTo)
                if (scoredTo + lastOffset < baseSize && base[scoredTo + lastOffset] == target[scoredTo]) ++oldScore;
            if ((length == oldScore && length != 0) || length > oldScore + kMatchSlack) break;
            if (scan + lastOffset < baseSize && base[scan + lastOffset] == target[scan]) --oldScore;
        }
        if (length == oldScore && scan != targetSize) continue;

        // Grow the last match forwards and this one backwards while more
        // bytes agree than not; split where they overlap.
        Index forward = 0;
        for (Index i = 0, agree = 0, best = 0; lastScan + i < scan && lastPosition + i < baseSize;) {
            if (base[lastPosition + i] == target[lastScan + i]) ++agree;
            ++i;
            if (agree * 2 - i > best * 2 - forward) {
                best = agree;
                forward = i;
            }
        }
        Index backward = 0;
        if (scan < targetSize) {
            for (Index i = 1, agree = 0, best = 0; scan >= lastScan + i && position >= i; ++i) {
                if (base[position - i] == target[scan - i]) ++agree;
                if (agree * 2 - i > best * 2 - backward) {
                    best = agree;
                    backward = i;
                }
            }
        }
        if (lastScan + forward > scan - backward) {
            const Index overlap = (lastScan + forward) - (scan - backward);
            Index score = 0, best = 0, split = 0;
            for (Index i = 0; i < overlap; ++i) {
                if (target[lastScan + forward - overlap + i] == base[lastPosition + forward - overlap + i]) ++score;
                if (target[scan - backward + i] == base[position - backward + i]) --score;
                if (score > best) {
                    best = score;
                    split = i + 1;
                }
            }
            forward += split - overlap;
            backward -= split;
        }

        const Index added = (scan - backward) - (lastScan + forward);
        if (forward + added > 0) {
            instructions.push_back({baseOffset + lastPosition - basePosition, static_cast<std::uint64_t>(forward),
                                    static_cast<std::uint64_t>(added), diff.size(), extra.size()});
            for (Index i = 0; i < forward; ++i)
                diff.push_back(static_cast<std::uint8_t>(target[lastScan + i] - base[lastPosition + i]));
            extra.insert(extra.end(), target + lastScan + forward, target + scan - backward);
            basePosition = baseOffset + lastPosition + forward;
        }
        lastScan = scan - backward;
        lastPosition = position - backward;
        lastOffset = position - scan;
    }
}

// A base over `window` bytes is matched piece by piece: each half window of
// the new file against the window of the base around the same relative
// place, so the suffix array never covers more than the window.
std::vector<Instruction> ScanAll(std::string_view base, std::string_view target, std::size_t window,
                                 std::vector<std::uint8_t>& diff, std::vector<std::uint8_t>& extra) {
    std::vector<Instruction> instructions;
    Index basePosition = 0;
    if (base.size() <= window) {
        Scan(base, 0, target, basePosition, instructions, diff, extra);
        return instructions;
    }
    const std::size_t piece = window / 2;
    for (std::size_t at = 0; at < target.size(); at += piece) {
        const double place = static_cast<double>(at) / static_cast<double>(target.size());
        const auto middle = static_cast<std::size_t>(place * static_cast<double>(base.size())) + piece / 2;
        const std::size_t start = std::min(base.size() - window, middle > window / 2 ? middle - window / 2 : 0);
        Scan(base.substr(start, window), static_cast<Index>(start), target.substr(at, piece), basePosition,
             instructions, diff, extra);
    }
    return instructions;
}

}  // namespace

std::string EncodeDelta(std::string_view base, std::string_view target, int level, std::uint64_t matchWindow) {
    if (base.size() > kDeltaFileLimit || target.size() > kDeltaFileLimit)
        throw std::invalid_argument("a file too large for a delta");
    std::vector<std::uint8_t> diff, extra;
    const std::vector<Instruction> instructions = ScanAll(base, target, static_cast<std::size_t>(std::max<std::uint64_t>(matchWindow, 2)), diff, extra);

    std::string out(kDeltaMagic, sizeof kDeltaMagic);
    PutLittle(out, base.size(), 8);
    PutLittle(out, target.size(), 8);
    const Sha256Digest baseHash = Sha256Of(base), targetHash = Sha256Of(target);
    out.append(reinterpret_cast<const char*>(baseHash.data()), baseHash.size());
    out.append(reinterpret_cast<const char*>(targetHash.data()), targetHash.size());

    // Cut the instructions into blocks of kDeltaWindow new bytes; one that
    // straddles a cut is split there.
    std::size_t next = 0;
    Instruction current{};
    bool holding = false;
    std::uint64_t made = 0;
    while (made < target.size()) {
        const std::uint64_t blockNew = std::min<std::uint64_t>(kDeltaWindow, target.size() - made);
        std::string control;
        std::uint64_t diffStart = 0, extraStart = 0, diffLength = 0, extraLength = 0, blockMade = 0;
        bool first = true;
        while (blockMade < blockNew) {
            if (!holding) {
                current = instructions.at(next++);
                holding = true;
            }
            Instruction piece = current;
            const std::uint64_t room = blockNew - blockMade;
            if (piece.copy > room) {
                piece.copy = room;
                piece.add = 0;
            } else if (piece.copy + piece.add > room) {
                piece.add = room - piece.copy;
            }
            if (first) {
                diffStart = piece.diffAt;
                extraStart = piece.extraAt;
                first = false;
            }
            PutSigned(control, piece.seek);
            PutNumber(control, piece.copy);
            PutNumber(control, piece.add);
            diffLength += piece.copy;
            extraLength += piece.add;
            blockMade += piece.copy + piece.add;
            // What is left of the instruction continues where the piece ended.
            current.seek = 0;
            current.copy -= piece.copy;
            current.add -= piece.add;
            current.diffAt += piece.copy;
            current.extraAt += piece.add;
            holding = current.copy + current.add > 0;
        }
        const std::string runs = DiffRuns(diff.data() + diffStart, diffLength);
        const std::string sections[3] = {
            Deflate(reinterpret_cast<const std::uint8_t*>(control.data()), control.size(), level),
            Deflate(reinterpret_cast<const std::uint8_t*>(runs.data()), runs.size(), level),
            Deflate(extra.data() + extraStart, extraLength, level)};
        PutLittle(out, blockNew, 4);
        for (const std::string& section : sections) PutLittle(out, section.size(), 4);
        for (const std::string& section : sections) out += section;
        made += blockNew;
    }
    return out;
}

}  // namespace vx
