#include "engine/package/ChunkedDeflate.h"

#include <system_error>

#include <zlib.h>

#include <algorithm>
#include <stdexcept>
#include <string>

namespace vx {

struct ChunkedDeflater::Chunk {
    std::vector<unsigned char> dictionary;
    std::vector<unsigned char> input;
    std::vector<unsigned char> output;
    std::uint32_t adler = 0;
    bool last = false;
    bool done = false;
    std::string error;  // set instead of output when zlib failed
};

namespace {

void DeflateChunk(int level, std::vector<unsigned char>& dictionary, std::vector<unsigned char>& input,
                  std::vector<unsigned char>& output, bool last) {
    z_stream stream{};
    // Raw deflate: the zlib header and checksum are written once for the stream.
    if (deflateInit2(&stream, level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("deflateInit2 failed");
    struct End {
        z_stream* s;
        ~End() { deflateEnd(s); }
    } end{&stream};
    if (!dictionary.empty() &&
        deflateSetDictionary(&stream, dictionary.data(), static_cast<uInt>(dictionary.size())) != Z_OK)
        throw std::runtime_error("deflateSetDictionary failed");
    // Room for the worst case plus the flush marker; grown if ever short.
    output.resize(deflateBound(&stream, static_cast<uLong>(input.size())) + 64);
    stream.next_in = input.data();
    stream.avail_in = static_cast<uInt>(input.size());
    const int flush = last ? Z_FINISH : Z_SYNC_FLUSH;
    std::size_t used = 0;
    for (;;) {
        stream.next_out = output.data() + used;
        stream.avail_out = static_cast<uInt>(output.size() - used);
        const int status = deflate(&stream, flush);
        if (status == Z_STREAM_ERROR) throw std::runtime_error("deflate failed");
        used = output.size() - stream.avail_out;
        const bool complete = last ? status == Z_STREAM_END : (stream.avail_in == 0 && stream.avail_out != 0);
        if (complete) break;
        output.resize(output.size() * 2);
    }
    output.resize(used);
}

void WriteBigEndian(std::ostream& out, std::uint32_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
}

}  // namespace

std::uint16_t ZlibHeader(int level) {
    // CMF 0x78: deflate with a 32 KiB window; FLEVEL as zlib sets it.
    const unsigned flevel = level < 2 ? 0 : level < 6 ? 1 : level == 6 ? 2 : 3;
    unsigned header = (0x78u << 8) | (flevel << 6);
    header += 31 - header % 31;
    return static_cast<std::uint16_t>(header);
}

ChunkedDeflater::ChunkedDeflater(std::ostream& out, const CompressionSettings& settings, DeflateProgress progress)
    : out_(out),
      level_(settings.level),
      maxInFlight_(2 * std::max(1u, settings.jobs)),
      progress_(std::move(progress)),
      adler_(adler32(0, nullptr, 0)) {
    if (level_ < 0 || level_ > 9) throw std::invalid_argument("the compression level must be 0 to 9");
    filling_.reserve(kDeflateChunk);
    WriteBigEndian(out_, ZlibHeader(level_), 2);
    written_ = 2;
    // A system that will not start more threads (a process limit) gets the
    // work done by those that started; none at all is an error, never an
    // abort with threads left running.
    for (unsigned i = 0; i < std::max(1u, settings.jobs); ++i) {
        try {
            threads_.emplace_back([this] { Work(); });
        } catch (const std::system_error& error) {
            if (!threads_.empty()) break;
            throw std::runtime_error(std::string("cannot start a compression thread: ") + error.what());
        }
    }
}

ChunkedDeflater::~ChunkedDeflater() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    workReady_.notify_all();
    for (auto& thread : threads_) thread.join();
}

void ChunkedDeflater::Write(const char* data, std::size_t length) {
    while (length) {
        const std::size_t take = std::min(length, kDeflateChunk - filling_.size());
        filling_.insert(filling_.end(), data, data + take);
        data += take;
        length -= take;
        if (filling_.size() == kDeflateChunk) Submit(false);
    }
}

void ChunkedDeflater::Finish() {
    Submit(true);
    while (!inFlight_.empty()) WriteOldest();
    WriteBigEndian(out_, adler_, 4);
    written_ += 4;
}

void ChunkedDeflater::Submit(bool last) {
    auto chunk = std::make_shared<Chunk>();
    chunk->dictionary = window_;
    chunk->input.swap(filling_);
    chunk->last = last;
    // The next chunk's dictionary: the last 32 KiB of all input so far.
    const auto& input = chunk->input;
    if (input.size() >= kDeflateWindow) {
        window_.assign(input.end() - kDeflateWindow, input.end());
    } else {
        window_.insert(window_.end(), input.begin(), input.end());
        if (window_.size() > kDeflateWindow) window_.erase(window_.begin(), window_.end() - kDeflateWindow);
    }
    filling_.reserve(kDeflateChunk);

    while (inFlight_.size() >= maxInFlight_) WriteOldest();
    {
        std::lock_guard lock(mutex_);
        inFlight_.push_back(chunk);
        waiting_.push_back(chunk);
    }
    workReady_.notify_one();
}

void ChunkedDeflater::WriteOldest() {
    std::shared_ptr<Chunk> chunk;
    {
        std::unique_lock lock(mutex_);
        chunkDone_.wait(lock, [this] { return inFlight_.front()->done; });
        chunk = inFlight_.front();
        inFlight_.pop_front();
    }
    if (!chunk->error.empty()) throw std::runtime_error(chunk->error);
    out_.write(reinterpret_cast<const char*>(chunk->output.data()), static_cast<std::streamsize>(chunk->output.size()));
    if (!out_) throw std::runtime_error("cannot write the compressed payload");
    written_ += chunk->output.size();
    consumed_ += chunk->input.size();
    adler_ = adler32_combine(adler_, chunk->adler, static_cast<z_off_t>(chunk->input.size()));
    if (progress_) progress_(consumed_, written_);
}

void ChunkedDeflater::Work() {
    for (;;) {
        std::shared_ptr<Chunk> chunk;
        {
            std::unique_lock lock(mutex_);
            workReady_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
            if (stopping_) return;
            chunk = waiting_.front();
            waiting_.pop_front();
        }
        try {
            chunk->adler = adler32(adler32(0, nullptr, 0), chunk->input.data(), static_cast<uInt>(chunk->input.size()));
            DeflateChunk(level_, chunk->dictionary, chunk->input, chunk->output, chunk->last);
        } catch (const std::exception& error) {
            chunk->error = error.what();
        }
        chunk->dictionary = {};
        {
            std::lock_guard lock(mutex_);
            chunk->done = true;
        }
        chunkDone_.notify_all();
    }
}

}  // namespace vx
