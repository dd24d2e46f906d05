#include "engine/package/PackageReader.h"

#include <zlib.h>

#include <algorithm>

#include "engine/package/PackageError.h"

namespace vx {

namespace {

constexpr std::size_t kChunk = 256 * 1024;

std::uint32_t ReadPayloadSize(ByteSource& source, const PackageLocation& location) {
    unsigned char bytes[4];
    source.ReadAt(location.PayloadOffset(), bytes, sizeof bytes);
    const std::uint32_t size = bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) |
                               (static_cast<std::uint32_t>(bytes[3]) << 24);
    if (size > kMaxLength)
        throw PackageError(PackageFault::BadLengthField, "the payload size is larger than 2 GiB");
    return size;
}

class Inflater {
public:
    Inflater() {
        if (inflateInit(&stream_) != Z_OK)
            throw PackageError(PackageFault::BadStream, "cannot start inflating the payload");
    }
    ~Inflater() { inflateEnd(&stream_); }
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;
    z_stream* operator->() { return &stream_; }
    z_stream* get() { return &stream_; }

private:
    z_stream stream_{};
};

[[noreturn]] void BadStream(const std::string& why) {
    throw PackageError(PackageFault::BadStream, "the compressed payload is damaged (" + why + ")");
}

}  // namespace

PackageContents PackageReader::ReadManifest() {
    PackageContents contents;
    contents.location = LocatePackage(source_);
    std::string text(contents.location.manifestLength, '\0');
    source_.ReadAt(contents.location.start, text.data(), text.size());
    contents.manifestLines = SplitManifestLines(text);
    contents.entries = ParseManifest(text, ReadPayloadSize(source_, contents.location));
    return contents;
}

void PackageReader::InflatePayload(PackageContents& contents, const InflateProgress& progress) {
    const auto& location = contents.location;
    const std::uint32_t size = ReadPayloadSize(source_, location);
    contents.payload.assign(size, 0);

    Inflater inflater;
    std::vector<unsigned char> input(kChunk);
    std::uint64_t remaining = location.PayloadLength() - 4;
    std::uint64_t readAt = location.PayloadOffset() + 4;
    inflater->next_out = contents.payload.data();
    inflater->avail_out = size;
    int status = Z_OK;
    // The output buffer has exactly U bytes; one spare byte detects a stream
    // that inflates to more.
    unsigned char spare = 0;
    while (status != Z_STREAM_END) {
        if (inflater->avail_in == 0) {
            if (remaining == 0) BadStream("it ends before the last file");
            const auto length = static_cast<std::size_t>(std::min<std::uint64_t>(remaining, input.size()));
            source_.ReadAt(readAt, input.data(), length);
            readAt += length;
            remaining -= length;
            inflater->next_in = input.data();
            inflater->avail_in = static_cast<uInt>(length);
        }
        if (inflater->avail_out == 0) {
            if (inflater->next_out == &spare + 1) BadStream("it holds more than the files");
            inflater->next_out = &spare;
            inflater->avail_out = 1;
        }
        status = inflate(inflater.get(), Z_NO_FLUSH);
        if (status == Z_NEED_DICT || status == Z_DATA_ERROR || status == Z_MEM_ERROR)
            BadStream(inflater->msg ? inflater->msg : "corrupt data");
        if (status == Z_BUF_ERROR && inflater->avail_in != 0 && inflater->avail_out != 0)
            BadStream("no progress");
        if (progress) progress();
    }
    if (inflater->next_out == &spare + 1 ||
        inflater->total_out != size)
        BadStream(inflater->total_out < size ? "it ends before the last file" : "it holds more than the files");
}

}  // namespace vx
