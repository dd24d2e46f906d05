#pragma once
// One zlib stream compressed in independent chunks, several at once.
//
// The input is cut into chunks of kDeflateChunk bytes. Each chunk is deflated
// on its own (raw deflate), primed with the kDeflateWindow bytes of input
// before it as its dictionary, and ends with a sync flush (the last one with
// the final block). Joined behind one zlib header and followed by the Adler-32
// combined from the chunks' checksums, the chunks are one ordinary zlib
// stream. Where the chunks are cut depends only on the input, so the output
// is the same bytes whatever the number of threads.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <ostream>
#include <thread>
#include <vector>

namespace vx {

inline constexpr std::size_t kDeflateChunk = 1 << 20;
inline constexpr std::size_t kDeflateWindow = 32 * 1024;

struct CompressionSettings {
    int level = 6;          // zlib level, 0 to 9
    unsigned jobs = 1;      // compressing threads
};

// Called in input order after each chunk is written: uncompressed bytes done,
// compressed bytes written so far. May throw to stop the work.
using DeflateProgress = std::function<void(std::uint64_t in, std::uint64_t out)>;

class ChunkedDeflater {
public:
    ChunkedDeflater(std::ostream& out, const CompressionSettings& settings, DeflateProgress progress = {});
    // Stops the threads; an unfinished stream is left as it is.
    ~ChunkedDeflater();
    ChunkedDeflater(const ChunkedDeflater&) = delete;
    ChunkedDeflater& operator=(const ChunkedDeflater&) = delete;

    void Write(const char* data, std::size_t length);
    // Compresses what is left as the last chunk and writes the checksum.
    void Finish();
    std::uint64_t Written() const { return written_; }

private:
    struct Chunk;
    void Submit(bool last);
    void WriteOldest();
    void Work();

    std::ostream& out_;
    const int level_;
    const std::size_t maxInFlight_;
    DeflateProgress progress_;
    std::vector<unsigned char> filling_;
    std::vector<unsigned char> window_;  // the last input bytes before `filling_`
    std::uint32_t adler_;
    std::uint64_t consumed_ = 0;
    std::uint64_t written_ = 0;

    std::mutex mutex_;
    std::condition_variable workReady_;
    std::condition_variable chunkDone_;
    std::deque<std::shared_ptr<Chunk>> inFlight_;  // in input order
    std::deque<std::shared_ptr<Chunk>> waiting_;   // not yet taken by a thread
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

// The two header bytes zlib writes for a level (78 9C for level 6).
std::uint16_t ZlibHeader(int level);

}  // namespace vx
