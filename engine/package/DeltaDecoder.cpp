#include "engine/package/DeltaDecoder.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace vx {

namespace {

constexpr std::size_t kPiece = 64 * 1024;

std::uint64_t Little(const std::uint8_t* bytes, int count) {
    std::uint64_t value = 0;
    for (int i = count - 1; i >= 0; --i) value = value << 8 | bytes[i];
    return value;
}

// The delta's bytes, never more than it has.
class DeltaBytes {
public:
    DeltaBytes(const DeltaPull& pull, std::uint64_t length) : pull_(pull), left_(length) {}
    void Read(std::uint8_t* buffer, std::size_t length) {
        if (length > left_) throw DeltaError("it ends early");
        pull_(buffer, length);
        left_ -= length;
    }
    std::uint64_t Left() const { return left_; }

private:
    const DeltaPull& pull_;
    std::uint64_t left_;
};

// One zlib stream of a block, inflated on demand from the block's buffer.
class Section {
public:
    Section(const char* name, const std::uint8_t* data, std::size_t length) : name_(name), output_(kPiece) {
        stream_.next_in = const_cast<Bytef*>(data);
        stream_.avail_in = static_cast<uInt>(length);
        if (inflateInit(&stream_) != Z_OK) throw std::bad_alloc();
    }
    ~Section() { inflateEnd(&stream_); }
    Section(const Section&) = delete;
    Section& operator=(const Section&) = delete;

    void Read(std::uint8_t* buffer, std::size_t length) {
        while (length) {
            if (at_ == end_) Refill();
            const std::size_t take = std::min(length, end_ - at_);
            std::memcpy(buffer, output_.data() + at_, take);
            at_ += take;
            buffer += take;
            length -= take;
        }
    }
    std::uint8_t Byte() {
        if (at_ == end_) Refill();
        return output_[at_++];
    }
    std::uint64_t Number() {
        std::uint64_t value = 0;
        for (int shift = 0;; shift += 7) {
            const std::uint8_t byte = Byte();
            if (shift == 63 && byte > 1) throw DeltaError(std::string("a number of the ") + name_ + " is too large");
            value |= std::uint64_t(byte & 0x7F) << shift;
            if (!(byte & 0x80)) return value;
        }
    }
    std::int64_t SignedNumber() {
        const std::uint64_t value = Number();
        return static_cast<std::int64_t>(value >> 1) ^ -static_cast<std::int64_t>(value & 1);
    }
    // Every byte was taken and the stream ends with its checksum, exactly at
    // the end of its bytes.
    void Finish() {
        if (at_ == end_ && !ended_) {
            stream_.next_out = output_.data();
            stream_.avail_out = static_cast<uInt>(output_.size());
            const int result = inflate(&stream_, Z_NO_FLUSH);
            if (result == Z_STREAM_END) ended_ = true;
            else if (result != Z_OK && result != Z_BUF_ERROR)
                throw DeltaError(std::string("the ") + name_ + " is damaged");
            at_ = 0;
            end_ = output_.size() - stream_.avail_out;
        }
        if (at_ != end_ || !ended_) throw DeltaError(std::string("the ") + name_ + " does not end with its block");
        if (stream_.avail_in != 0) throw DeltaError(std::string("bytes follow the ") + name_);
    }

private:
    void Refill() {
        if (ended_) throw DeltaError(std::string("the ") + name_ + " ends early");
        stream_.next_out = output_.data();
        stream_.avail_out = static_cast<uInt>(output_.size());
        const int result = inflate(&stream_, Z_NO_FLUSH);
        if (result == Z_STREAM_END)
            ended_ = true;
        else if (result != Z_OK)
            throw DeltaError(std::string("the ") + name_ + " is damaged");
        at_ = 0;
        end_ = output_.size() - stream_.avail_out;
        if (end_ == 0) throw DeltaError(std::string("the ") + name_ + (ended_ ? " ends early" : " is cut short"));
    }

    const char* name_;
    z_stream stream_{};
    std::vector<std::uint8_t> output_;
    std::size_t at_ = 0, end_ = 0;
    bool ended_ = false;
};

// The diff stream's runs: zeros, then bytes as they are.
class DiffRuns {
public:
    explicit DiffRuns(Section& section) : section_(section) {}
    void Read(std::uint8_t* buffer, std::size_t length) {
        while (length) {
            if (!zeros_ && !bytes_) {
                zeros_ = section_.Number();
                bytes_ = section_.Number();
                if (!zeros_ && !bytes_) throw DeltaError("an empty run in the diff stream");
            }
            if (zeros_) {
                const std::size_t take = static_cast<std::size_t>(std::min<std::uint64_t>(length, zeros_));
                std::memset(buffer, 0, take);
                zeros_ -= take;
                buffer += take;
                length -= take;
            } else {
                const std::size_t take = static_cast<std::size_t>(std::min<std::uint64_t>(length, bytes_));
                section_.Read(buffer, take);
                bytes_ -= take;
                buffer += take;
                length -= take;
            }
        }
    }
    void Finish() {
        if (zeros_ || bytes_) throw DeltaError("the diff stream does not end with its block");
        section_.Finish();
    }

private:
    Section& section_;
    std::uint64_t zeros_ = 0, bytes_ = 0;
};

// The base read by seeks, through one buffer.
class BaseReader {
public:
    explicit BaseReader(ByteSource& base) : base_(base), buffer_(kPiece) {}
    void Read(std::uint64_t offset, std::uint8_t* out, std::size_t length) {
        while (length) {
            if (offset < start_ || offset >= start_ + filled_) {
                start_ = offset;
                filled_ = static_cast<std::size_t>(std::min<std::uint64_t>(buffer_.size(), base_.Size() - offset));
                base_.ReadAt(start_, buffer_.data(), filled_);
            }
            const std::size_t take = std::min<std::uint64_t>(length, start_ + filled_ - offset);
            std::memcpy(out, buffer_.data() + (offset - start_), take);
            out += take;
            offset += take;
            length -= take;
        }
    }

private:
    ByteSource& base_;
    std::vector<std::uint8_t> buffer_;
    std::uint64_t start_ = 0;
    std::size_t filled_ = 0;
};

}  // namespace

DeltaHeader ApplyDelta(ByteSource& base, std::uint64_t deltaLength, const DeltaPull& pull, const BytesSink& output) {
    DeltaBytes delta(pull, deltaLength);
    std::uint8_t head[kDeltaHeaderSize];
    delta.Read(head, sizeof head);
    if (std::memcmp(head, kDeltaMagic, sizeof kDeltaMagic) != 0) throw DeltaError("not a delta of this format");
    DeltaHeader header;
    header.baseSize = Little(head + 8, 8);
    header.newSize = Little(head + 16, 8);
    std::memcpy(header.baseHash.data(), head + 24, 32);
    std::memcpy(header.newHash.data(), head + 56, 32);
    if (base.Size() != header.baseSize) throw DeltaError("the base is not the file the delta was made from");

    // zlib's compressBound, written out: calling it would link the whole of
    // deflate into the setup program.
    constexpr std::uint64_t sectionLimit =
        kDeltaWindow + (kDeltaWindow >> 12) + (kDeltaWindow >> 14) + (kDeltaWindow >> 25) + 13;
    BaseReader baseReader(base);
    std::vector<std::uint8_t> block, baseBytes(kPiece), bytes(kPiece);
    Sha256 hash;
    std::uint64_t made = 0, at = 0;  // new bytes made; where the next copy starts in the base
    const auto emit = [&](const std::uint8_t* data, std::size_t length) {
        hash.Add(data, length);
        output(data, length);
    };
    while (made < header.newSize) {
        std::uint8_t blockHead[kDeltaBlockHeaderSize];
        delta.Read(blockHead, sizeof blockHead);
        const std::uint64_t blockNew = Little(blockHead, 4);
        const std::uint64_t lengths[3] = {Little(blockHead + 4, 4), Little(blockHead + 8, 4), Little(blockHead + 12, 4)};
        if (blockNew == 0 || blockNew > kDeltaWindow) throw DeltaError("a block of a size it cannot have");
        if (blockNew > header.newSize - made) throw DeltaError("a block reaches past the new file's size");
        for (const std::uint64_t length : lengths)
            if (length > sectionLimit) throw DeltaError("a block's stream is larger than it can be");
        const std::uint64_t blockLength = lengths[0] + lengths[1] + lengths[2];
        if (blockLength > delta.Left()) throw DeltaError("it ends early");
        block.resize(static_cast<std::size_t>(blockLength));
        delta.Read(block.data(), block.size());
        Section control("control stream", block.data(), lengths[0]);
        Section diffSection("diff stream", block.data() + lengths[0], lengths[1]);
        DiffRuns diff(diffSection);
        Section extra("extra stream", block.data() + lengths[0] + lengths[1], lengths[2]);

        for (std::uint64_t blockMade = 0; blockMade < blockNew;) {
            const std::int64_t seek = control.SignedNumber();
            const std::uint64_t copy = control.Number(), add = control.Number();
            if (seek < 0 ? std::uint64_t(-(seek + 1)) + 1 > at : std::uint64_t(seek) > header.baseSize - at)
                throw DeltaError("a copy starts outside the base");
            at += static_cast<std::uint64_t>(seek);
            if (copy > header.baseSize - at) throw DeltaError("a copy reaches outside the base");
            if (copy == 0 && add == 0) throw DeltaError("an instruction that makes nothing");
            if (copy > blockNew - blockMade || add > blockNew - blockMade - copy)
                throw DeltaError("an instruction reaches past its block");
            for (std::uint64_t left = copy; left;) {
                const std::size_t piece = static_cast<std::size_t>(std::min<std::uint64_t>(left, kPiece));
                baseReader.Read(at, baseBytes.data(), piece);
                diff.Read(bytes.data(), piece);
                for (std::size_t i = 0; i < piece; ++i) bytes[i] = static_cast<std::uint8_t>(bytes[i] + baseBytes[i]);
                emit(bytes.data(), piece);
                at += piece;
                left -= piece;
            }
            for (std::uint64_t left = add; left;) {
                const std::size_t piece = static_cast<std::size_t>(std::min<std::uint64_t>(left, kPiece));
                extra.Read(bytes.data(), piece);
                emit(bytes.data(), piece);
                left -= piece;
            }
            blockMade += copy + add;
        }
        control.Finish();
        diff.Finish();
        extra.Finish();
        made += blockNew;
    }
    if (delta.Left() != 0) throw DeltaError("bytes follow the last block");
    if (hash.Finish() != header.newHash) throw DeltaError("what it made is not the new file (SHA-256 differs)");
    return header;
}

DeltaPull PullFrom(PayloadStream& stream) {
    return [&stream](std::uint8_t* buffer, std::size_t length) {
        std::size_t at = 0;
        stream.Take(length, [&](const std::uint8_t* data, std::size_t n) {
            std::memcpy(buffer + at, data, n);
            at += n;
        });
    };
}

}  // namespace vx
