#pragma once
// SHA-256 (FIPS 180-4): the content hash an update carries for each file it
// patches or keeps, so that the installed copy can be proven before anything
// is written and every patched file after it is made.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace vx {

using Sha256Digest = std::array<std::uint8_t, 32>;

class Sha256 {
public:
    Sha256();
    void Add(const void* data, std::size_t length);
    // The digest of everything added; the object is spent afterwards.
    Sha256Digest Finish();

private:
    void Block(const std::uint8_t* block);
    std::array<std::uint32_t, 8> state_;
    std::array<std::uint8_t, 64> pending_{};
    std::size_t pendingLength_ = 0;
    std::uint64_t total_ = 0;
};

Sha256Digest Sha256Of(std::string_view bytes);

// 64 lower-case hex digits, and back (nullopt-free: false for anything else).
std::string DigestHex(const Sha256Digest& digest);
bool ParseDigestHex(std::string_view text, Sha256Digest& digest);

}  // namespace vx
