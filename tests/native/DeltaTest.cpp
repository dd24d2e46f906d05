// The delta of one file against its base: the suffix array it matches with,
// the hash it proves its result by, the round trip over the kinds of change
// an update meets, and the refusals of deltas that are damaged, made from
// another base, or point outside the base or past the new file.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "base/Sha256.h"
#include "engine/package/DeltaDecoder.h"
#include "engine/package/DeltaEncoder.h"
#include "engine/package/SuffixArray.h"

using namespace vx;

namespace {

std::string RandomBytes(std::size_t n, std::uint32_t seed, int alphabet = 256) {
    std::mt19937 rng(seed);
    std::string s(n, '\0');
    for (char& c : s) c = static_cast<char>(rng() % alphabet);
    return s;
}

// Program-like bytes: repeated instruction patterns with addresses in them.
std::string ProgramLike(std::size_t n, std::uint32_t seed) {
    std::mt19937 rng(seed);
    std::string s;
    while (s.size() < n) {
        const std::uint32_t address = 0x401000 + (rng() % (1 << 20)) * 16;
        s += "\x48\x8b\x05";
        s.append(reinterpret_cast<const char*>(&address), 4);
        s += static_cast<char>(rng() % 8);
        s += "\xe8\x00\x00\x00\x00\x90";
    }
    s.resize(n);
    return s;
}

struct Result {
    std::string made;
    std::string error;  // empty when it applied
};

Result Apply(const std::string& base, const std::string& delta) {
    MemoryByteSource source(std::vector<std::uint8_t>(base.begin(), base.end()));
    std::size_t at = 0;
    Result result;
    try {
        ApplyDelta(
            source, delta.size(),
            [&](std::uint8_t* buffer, std::size_t length) {
                std::copy_n(delta.data() + at, length, buffer);
                at += length;
            },
            [&](const std::uint8_t* data, std::size_t length) { result.made.append(reinterpret_cast<const char*>(data), length); });
    } catch (const DeltaError& error) {
        result.error = error.what();
    }
    return result;
}

// A hand-made delta: each block's control stream from raw numbers.
struct Block {
    std::uint32_t newLength;
    std::vector<std::int64_t> control;  // seek, copy, add, ...
    std::string diff, extra;  // diff: the runs as the stream holds them
};

void PutNumber(std::string& out, std::uint64_t value) {
    do {
        out += static_cast<char>((value & 0x7F) | (value > 0x7F ? 0x80 : 0));
        value >>= 7;
    } while (value);
}

// The diff stream's runs: `zeros` zero bytes, then `bytes` as they are.
std::string DiffRun(std::uint64_t zeros, const std::string& bytes = "") {
    std::string out;
    PutNumber(out, zeros);
    PutNumber(out, bytes.size());
    return out + bytes;
}

std::string Deflated(const std::string& bytes) {
    uLongf length = compressBound(bytes.size());
    std::string out(length, '\0');
    compress2(reinterpret_cast<Bytef*>(out.data()), &length, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size(), 9);
    out.resize(length);
    return out;
}

std::string Little(std::uint64_t value, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += static_cast<char>(value >> (8 * i));
    return out;
}

std::string HandMade(const std::string& base, const std::string& target, const std::vector<Block>& blocks) {
    std::string out(kDeltaMagic, sizeof kDeltaMagic);
    out += Little(base.size(), 8) + Little(target.size(), 8);
    const auto baseHash = Sha256Of(base), targetHash = Sha256Of(target);
    out.append(baseHash.begin(), baseHash.end());
    out.append(targetHash.begin(), targetHash.end());
    for (const Block& block : blocks) {
        std::string control;
        for (std::size_t i = 0; i < block.control.size(); ++i) {
            const std::int64_t v = block.control[i];
            PutNumber(control, i % 3 == 0 ? (static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63)
                                          : static_cast<std::uint64_t>(v));
        }
        const std::string sections[3] = {Deflated(control), Deflated(block.diff), Deflated(block.extra)};
        out += Little(block.newLength, 4);
        for (const auto& s : sections) out += Little(s.size(), 4);
        for (const auto& s : sections) out += s;
    }
    return out;
}

}  // namespace

TEST(Sha256Test, KnownDigestsAndPiecewiseAdding) {
    EXPECT_EQ(DigestHex(Sha256Of("")), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(DigestHex(Sha256Of("abc")), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(DigestHex(Sha256Of("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq")),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
    const std::string million(1000000, 'a');
    EXPECT_EQ(DigestHex(Sha256Of(million)), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
    // Pieces of every length across the 64-byte blocks give the same digest.
    Sha256 pieces;
    for (std::size_t at = 0, step = 1; at < million.size(); at += step, step = step % 130 + 1)
        pieces.Add(million.data() + at, std::min(step, million.size() - at));
    EXPECT_EQ(pieces.Finish(), Sha256Of(million));

    Sha256Digest parsed{};
    EXPECT_TRUE(ParseDigestHex(DigestHex(Sha256Of("abc")), parsed));
    EXPECT_EQ(parsed, Sha256Of("abc"));
    EXPECT_FALSE(ParseDigestHex(std::string(64, 'G'), parsed));
    EXPECT_FALSE(ParseDigestHex("abc", parsed));
}

TEST(SuffixArrayTest, SortsLikeComparingTheSuffixes) {
    for (const int alphabet : {1, 2, 4, 256}) {
        for (std::uint32_t seed = 0; seed < 300; ++seed) {
            const std::string s = RandomBytes(seed % 70, seed, alphabet);
            const auto sa = BuildSuffixArray(reinterpret_cast<const std::uint8_t*>(s.data()), static_cast<std::int32_t>(s.size()));
            std::vector<std::int32_t> expected(s.size() + 1);
            for (std::size_t i = 0; i < expected.size(); ++i) expected[i] = static_cast<std::int32_t>(i);
            std::sort(expected.begin(), expected.end(), [&](std::int32_t a, std::int32_t b) {
                return std::string_view(s).substr(a) < std::string_view(s).substr(b);
            });
            ASSERT_EQ(sa, expected) << "alphabet " << alphabet << ", seed " << seed;
        }
    }
}

TEST(DeltaTest, MakesTheNewFileForEveryKindOfChange) {
    const std::string program = ProgramLike(300000, 1);
    std::string patched = program;
    for (std::size_t at = 1000; at < patched.size(); at += 7919) patched[at] ^= 0x20;  // addresses moved
    std::string shifted = program.substr(0, 50000) + RandomBytes(3000, 2) + program.substr(50000, 200000) +
                          program.substr(260000);  // inserted and cut
    const std::string large = ProgramLike(kDeltaWindow * 2 + 12345, 3);  // three blocks
    std::string largeChanged = large;
    for (std::size_t at = 0; at < largeChanged.size(); at += 1 << 20) largeChanged[at] ^= 1;
    largeChanged.insert(kDeltaWindow - 10, "across the cut between two blocks");
    const struct {
        const char* name;
        std::string base, target;
        std::size_t deltaAtMost;  // a small change costs a small delta
    } cases[] = {
        {"both empty", "", "", 200},
        {"new file empty", program, "", 200},
        {"base empty", "", program.substr(0, 5000), 6000},
        {"unchanged", program, program, 1000},
        {"bytes changed", program, patched, 3000},
        {"inserted and cut", program, shifted, 6000},
        {"unrelated", RandomBytes(20000, 4), RandomBytes(30000, 5), 31000},
        {"one byte base", "x", "xyx", 200},
        {"larger than the window", large, largeChanged, 12000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string delta = EncodeDelta(c.base, c.target);
        const Result result = Apply(c.base, delta);
        ASSERT_EQ(result.error, "");
        EXPECT_TRUE(result.made == c.target);
        EXPECT_LE(delta.size(), c.deltaAtMost);
    }
    EXPECT_EQ(EncodeDelta(program, shifted), EncodeDelta(program, shifted));  // the same bytes each time

    // A base over the match window is matched a piece at a time (here a
    // window of 64 KiB over 300 KB): still the new file, still small.
    for (const std::string* target : {&patched, &shifted}) {
        const std::string delta = EncodeDelta(program, *target, 9, 64 * 1024);
        const Result result = Apply(program, delta);
        ASSERT_EQ(result.error, "");
        EXPECT_TRUE(result.made == *target);
        EXPECT_LE(delta.size(), 8000u);
    }
}

TEST(DeltaTest, RefusesADamagedDeltaOrAnotherBase) {
    const std::string base = ProgramLike(200000, 6);
    std::string target = base;
    target.replace(1000, 500, RandomBytes(500, 7));
    const std::string delta = EncodeDelta(base, target);
    std::string otherBase = base;
    otherBase[100000] ^= 1;

    struct Case {
        const char* name;
        std::string base, delta;
    };
    std::vector<Case> cases = {
        {"cut short", base, delta.substr(0, delta.size() - 1)},
        {"only the header", base, delta.substr(0, kDeltaHeaderSize)},
        {"a byte more", base, delta + "x"},
        {"another base of another size", base + "x", delta},
        {"another base of the same size", otherBase, delta},
        {"not a delta", base, std::string(delta.size(), 'x')},
    };
    // A byte changed anywhere after the magic: in the sizes, the hashes, the
    // block header, each stream.
    // (The base's hash is the caller's to check: the decoder reads the base
    // by seeks, never whole.)
    for (std::size_t at = sizeof kDeltaMagic; at < delta.size(); at += std::max<std::size_t>(1, delta.size() / 97)) {
        if (at >= 24 && at < 56) continue;
        std::string damaged = delta;
        damaged[at] ^= 0x10;
        cases.push_back({"damaged", base, damaged});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NE(Apply(c.base, c.delta).error, "");
    }
}

TEST(DeltaTest, RefusesInstructionsOutsideTheBaseOrPastTheNewFile) {
    const std::string base = "0123456789";
    const struct {
        const char* name;
        std::string target;
        std::vector<Block> blocks;
        const char* error;  // empty: it applies
    } cases[] = {
        {"a well-formed copy and add", "3456xy", {{6, {3, 4, 2}, DiffRun(4), "xy"}}, ""},
        {"a seek before the base", "0", {{1, {-1, 1, 0}, DiffRun(1), ""}}, "outside the base"},
        {"a seek past the base", "a", {{1, {11, 0, 1}, "", "a"}}, "outside the base"},
        {"a copy past the base's end", "89ab", {{4, {8, 4, 0}, DiffRun(4), ""}}, "outside the base"},
        {"a huge copy", "0", {{1, {0, std::int64_t(1) << 62, 0}, "", ""}}, "outside the base"},
        {"more than its block makes", "0123", {{2, {0, 4, 0}, DiffRun(4), ""}}, "past its block"},
        {"a block past the new file", "01", {{4, {0, 4, 0}, DiffRun(4), ""}}, "past the new file"},
        {"a block larger than the window", std::string(kDeltaWindow + 1, '0'), {{kDeltaWindow + 1, {0, 1, 0}, DiffRun(1), ""}}, "cannot have"},
        {"an instruction that makes nothing", "0", {{1, {0, 0, 0, 0, 1, 0}, DiffRun(1), ""}}, "makes nothing"},
        {"diff bytes left over", "0", {{1, {0, 1, 0}, DiffRun(2), ""}}, "does not end"},
        {"an empty diff run", "0", {{1, {0, 1, 0}, DiffRun(0) + DiffRun(1), ""}}, "empty run"},
        {"a diff run of bytes", "1", {{1, {0, 1, 0}, DiffRun(0, "\x01"), ""}}, ""},
        {"extra bytes missing", "0ab", {{3, {0, 1, 2}, DiffRun(1), "a"}}, "ends early"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Result result = Apply(base, HandMade(base, c.target, c.blocks));
        if (*c.error == '\0') {
            EXPECT_EQ(result.error, "");
            EXPECT_EQ(result.made, c.target);
        } else {
            EXPECT_NE(result.error.find(c.error), std::string::npos) << result.error;
        }
    }
}
