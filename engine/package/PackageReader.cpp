#include "engine/package/PackageReader.h"

#include <zlib.h>

#include <algorithm>

#include "engine/package/PackageError.h"

namespace vx {

namespace {

constexpr std::size_t kChunk = 256 * 1024;
constexpr std::size_t kOutputSlice = 4 * 1024 * 1024;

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
    contents.payload.clear();
    contents.payload.resize(size);

    Inflater inflater;
    std::vector<unsigned char> input(kChunk);
    std::uint64_t remaining = location.PayloadLength() - 4;
    std::uint64_t readAt = location.PayloadOffset() + 4;
    std::size_t produced = 0;
    // Once the payload is full, one spare byte detects a stream that holds
    // more than the files.
    unsigned char spare = 0;
    int status = Z_OK;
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
        // Bounded output per call, so the progress callback comes often even
        // for data that compresses very well.
        const std::size_t room = std::min<std::size_t>(size - produced, kOutputSlice);
        inflater->next_out = room ? contents.payload.data() + produced : &spare;
        inflater->avail_out = room ? static_cast<uInt>(room) : 1;
        status = inflate(inflater.get(), Z_NO_FLUSH);
        if (status == Z_NEED_DICT || status == Z_DATA_ERROR || status == Z_MEM_ERROR)
            BadStream(inflater->msg ? inflater->msg : "corrupt data");
        if (!room && inflater->avail_out == 0) BadStream("it holds more than the files");
        produced += room - (room ? inflater->avail_out : 0);
        if (progress) progress();
    }
    if (produced != size) BadStream("it ends before the last file");
    if (inflater->avail_in != 0 || remaining != 0) BadStream("bytes follow the end of the stream");
}

}  // namespace vx
