#include "engine/package/PayloadStream.h"

#include <zlib.h>

#include <algorithm>
#include <string>

#include "base/PackageError.h"

namespace vx {

namespace {

constexpr std::size_t kInputChunk = 256 * 1024;
// Bounded output per inflate call, so the progress callback comes often even
// for data that compresses very well; also the largest single write.
constexpr std::size_t kOutputChunk = 1024 * 1024;

[[noreturn]] void BadStream(const std::string& why) {
    throw PackageError(PackageFault::BadStream, "the compressed payload is damaged (" + why + ")");
}

}  // namespace

std::uint32_t ReadPayloadSize(ByteSource& source, const PackageLocation& location) {
    unsigned char bytes[4];
    source.ReadAt(location.PayloadOffset(), bytes, sizeof bytes);
    const std::uint32_t size = bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) |
                               (static_cast<std::uint32_t>(bytes[3]) << 24);
    if (size > kMaxLength)
        throw PackageError(PackageFault::BadLengthField, "the payload size is larger than 2 GiB");
    return size;
}

struct PayloadStream::Inflater {
    z_stream stream{};
};

PayloadStream::PayloadStream(ByteSource& source, const PackageLocation& location, InflateProgress progress)
    : source_(source), progress_(std::move(progress)), inflater_(new Inflater) {
    if (inflateInit(&inflater_->stream) != Z_OK) {
        delete inflater_;
        throw PackageError(PackageFault::BadStream, "cannot start inflating the payload");
    }
    try {
        size_ = ReadPayloadSize(source, location);
    } catch (...) {
        inflateEnd(&inflater_->stream);
        delete inflater_;
        throw;
    }
    readAt_ = location.PayloadOffset() + 4;
    unread_ = location.PayloadLength() - 4;
    input_.resize(static_cast<std::size_t>(std::min<std::uint64_t>(unread_, kInputChunk)) + 1);
    output_.resize(std::min<std::size_t>(size_, kOutputChunk) + 1);
}

PayloadStream::~PayloadStream() {
    inflateEnd(&inflater_->stream);
    delete inflater_;
}

bool PayloadStream::Refill() {
    z_stream& z = inflater_->stream;
    outPos_ = outEnd_ = 0;
    while (!ended_ && outEnd_ == 0) {
        if (z.avail_in == 0) {
            if (unread_ == 0) BadStream("it ends before the last file");
            const auto length = static_cast<std::size_t>(std::min<std::uint64_t>(unread_, input_.size()));
            source_.ReadAt(readAt_, input_.data(), length);
            readAt_ += length;
            unread_ -= length;
            z.next_in = input_.data();
            z.avail_in = static_cast<uInt>(length);
        }
        z.next_out = output_.data();
        z.avail_out = static_cast<uInt>(output_.size());
        const int status = inflate(&z, Z_NO_FLUSH);
        if (status == Z_NEED_DICT || status == Z_DATA_ERROR || status == Z_MEM_ERROR)
            BadStream(z.msg ? z.msg : "corrupt data");
        outEnd_ = output_.size() - z.avail_out;
        produced_ += outEnd_;
        if (produced_ > size_) BadStream("it holds more than the files");
        if (status == Z_STREAM_END) ended_ = true;
        if (progress_) progress_();
    }
    return outEnd_ > 0;
}

void PayloadStream::Take(std::uint64_t length, const BytesSink& sink) {
    while (length > 0) {
        if (outPos_ == outEnd_ && !Refill()) BadStream("it ends before the last file");
        const auto piece = static_cast<std::size_t>(std::min<std::uint64_t>(length, outEnd_ - outPos_));
        if (sink) sink(output_.data() + outPos_, piece);
        outPos_ += piece;
        length -= piece;
    }
}

void PayloadStream::Finish() {
    if (outPos_ != outEnd_ || Refill()) BadStream("it holds more than the files");
    if (produced_ != size_) BadStream("it ends before the last file");
    if (inflater_->stream.avail_in != 0 || unread_ != 0) BadStream("bytes follow the end of the stream");
}

void VerifyPayload(ByteSource& source, const PackageLocation& location, const InflateProgress& progress) {
    PayloadStream stream(source, location, progress);
    stream.Take(stream.Size(), {});
    stream.Finish();
}

}  // namespace vx
