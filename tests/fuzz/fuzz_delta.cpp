// The delta decoder: ApplyDelta over a base and a delta of any bytes.
// Input: byte k, then (k * 16) bytes of base (fewer when the input ends),
// then the delta. Only DeltaError (a PackageError) may escape; what an
// accepted delta made has the size and SHA-256 its header announces, and
// the decoder never reads past the delta's end.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzCheck.h"
#include "base/PackageError.h"
#include "base/Sha256.h"
#include "engine/package/DeltaDecoder.h"

using namespace vx;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::size_t baseLength = std::min<std::size_t>(std::size_t(data[0]) * 16, size - 1);
    MemoryByteSource base(std::vector<std::uint8_t>(data + 1, data + 1 + baseLength));
    const std::uint8_t* delta = data + 1 + baseLength;
    const std::size_t deltaLength = size - 1 - baseLength;
    std::size_t at = 0;
    Sha256 hash;
    std::uint64_t made = 0;
    try {
        const DeltaHeader header = ApplyDelta(
            base, deltaLength,
            [&](std::uint8_t* buffer, std::size_t length) {
                FUZZ_CHECK(length <= deltaLength - at);
                std::copy_n(delta + at, length, buffer);
                at += length;
            },
            [&](const std::uint8_t* bytes, std::size_t length) {
                hash.Add(bytes, length);
                made += length;
            });
        FUZZ_CHECK(at == deltaLength);
        FUZZ_CHECK(made == header.newSize);
        FUZZ_CHECK(hash.Finish() == header.newHash);
    } catch (const PackageError&) {
    }
    return 0;
}
