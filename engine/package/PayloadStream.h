#pragma once
// The payload inflated piece by piece, straight from the setup file: the
// bytes of one entry after another, never the whole payload at once.
#include <cstdint>
#include <functional>
#include <vector>

#include "base/ByteSource.h"
#include "engine/package/PackageLayout.h"

namespace vx {

// Called between chunks while the payload inflates, so a user interface can
// keep answering.
using InflateProgress = std::function<void()>;

// Receives the inflated bytes of one entry, in pieces of at most the stream's
// output buffer.
using BytesSink = std::function<void(const std::uint8_t* data, std::size_t length)>;

class PayloadStream {
public:
    // Reads the payload size field; the stream itself is inflated on demand.
    PayloadStream(ByteSource& source, const PackageLocation& location, InflateProgress progress = {});
    ~PayloadStream();
    PayloadStream(const PayloadStream&) = delete;
    PayloadStream& operator=(const PayloadStream&) = delete;

    // U, the payload size the package announces.
    std::uint32_t Size() const { return size_; }

    // Hands the next `length` bytes to `sink` (or drops them when it is
    // empty). Throws PackageError when the stream is corrupt or ends early.
    void Take(std::uint64_t length, const BytesSink& sink);

    // Checks that the stream ends exactly here: its checksum is right, it
    // holds no more bytes and nothing follows it. Throws PackageError.
    void Finish();

private:
    bool Refill();  // false at the end of the stream

    ByteSource& source_;
    InflateProgress progress_;
    struct Inflater;
    Inflater* inflater_;
    std::vector<std::uint8_t> input_, output_;
    std::uint64_t readAt_ = 0, unread_ = 0;  // compressed bytes not yet read
    std::size_t outPos_ = 0, outEnd_ = 0;    // inflated bytes not yet taken
    std::uint64_t produced_ = 0;
    std::uint32_t size_ = 0;
    bool ended_ = false;
};

// The payload size field U; throws PackageError for a size over 2 GiB.
std::uint32_t ReadPayloadSize(ByteSource& source, const PackageLocation& location);

// Inflates the whole stream into nothing, checking the sizes and the stream's
// own checksum: after it returns, the payload is known good.
void VerifyPayload(ByteSource& source, const PackageLocation& location, const InflateProgress& progress = {});

}  // namespace vx
