#include "engine/package/PackageWriter.h"

#include <zlib.h>

#include <cstdio>
#include <fstream>

#include "base/AnsiText.h"
#include "engine/package/Manifest.h"
#include "engine/package/PackageLayout.h"

namespace vx {

namespace {

// True when a code page 936 text holds a separator, quote, line break or zero
// byte. A double-byte character is stepped over whole: its second byte may
// equal "|" (0x7C) and is not a separator for the readers.
bool HasForbiddenByte(const std::string& value) {
    for (std::size_t i = 0; i < value.size(); i += CharLength(value, i)) {
        const char c = value[i];
        if (c == '|' || c == '\'' || c == '"' || c == '\r' || c == '\n' || c == '\0') return true;
    }
    return false;
}

void CheckField(const std::string& value, const char* what, const std::string& file) {
    if (value.empty()) throw PackageRefused(std::string("empty ") + what + " for " + file);
    if (HasForbiddenByte(value))
        throw PackageRefused(std::string("the ") + what + " of " + file +
                             " contains a quote, \"|\" or a line break, which a package cannot carry");
}

std::string Digits(std::uint64_t value, int width) {
    char text[32];
    std::snprintf(text, sizeof text, "%0*llu", width, static_cast<unsigned long long>(value));
    return text;
}

class Deflater {
public:
    explicit Deflater(std::ostream& out) : out_(out) {
        if (deflateInit(&stream_, Z_DEFAULT_COMPRESSION) != Z_OK) throw std::runtime_error("deflateInit failed");
    }
    ~Deflater() { deflateEnd(&stream_); }
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;

    void Write(const char* data, std::size_t length, int flush = Z_NO_FLUSH) {
        stream_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
        stream_.avail_in = static_cast<uInt>(length);
        int status;
        do {
            char buffer[64 * 1024];
            stream_.next_out = reinterpret_cast<Bytef*>(buffer);
            stream_.avail_out = sizeof buffer;
            status = deflate(&stream_, flush);
            if (status == Z_STREAM_ERROR) throw std::runtime_error("deflate failed");
            out_.write(buffer, sizeof buffer - stream_.avail_out);
            written_ += sizeof buffer - stream_.avail_out;
        } while (stream_.avail_out == 0 || (flush == Z_FINISH && status != Z_STREAM_END));
    }
    void Finish() { Write(nullptr, 0, Z_FINISH); }
    std::uint64_t Written() const { return written_; }

private:
    std::ostream& out_;
    z_stream stream_{};
    std::uint64_t written_ = 0;
};

void DeflateContent(Deflater& deflater, const PackageInput& file) {
    if (const auto* bytes = std::get_if<std::string>(&file.content)) {
        if (bytes->size() != file.size) throw std::runtime_error("size mismatch for " + file.name);
        deflater.Write(bytes->data(), bytes->size());
        return;
    }
    const auto& path = std::get<std::filesystem::path>(file.content);
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    std::vector<char> buffer(1 << 20);
    std::uint64_t total = 0;
    while (in) {
        in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        const auto got = static_cast<std::size_t>(in.gcount());
        total += got;
        if (got) deflater.Write(buffer.data(), got);
    }
    if (total != file.size) throw std::runtime_error(path.string() + " changed while it was being packed");
}

}  // namespace

std::string JoinTags(const std::vector<std::string>& tags) {
    std::string block;
    for (const auto& tag : tags) block += (block.empty() ? "" : "|") + tag;
    return block;
}

void ValidatePackage(const std::vector<PackageInput>& files, const PackageOptions& options) {
    std::uint64_t total = 0;
    for (const auto& file : files) {
        CheckField(file.name, "name", file.name.empty() ? "a file" : file.name);
        CheckField(file.dir, "source folder", file.name);
        if (!IsSafeEntryName(file.name))
            throw PackageRefused("the name " + file.name + " would leave the install folder");
        if (file.size > static_cast<std::uint64_t>(kMaxLength))
            throw PackageRefused(file.name + " is 2 GiB or larger");
        if (file.stamp > static_cast<std::uint32_t>(kMaxLength))
            throw PackageRefused("the time stamp of " + file.name + " does not fit the format (2044 or later)");
        total += file.size;
        if (total > static_cast<std::uint64_t>(kMaxLength))
            throw PackageRefused("the files add up to 2 GiB or more, more than a package can carry");
    }
    if (options.modeDigit && (*options.modeDigit < '0' || *options.modeDigit > '9'))
        throw PackageRefused("the mode must be one digit, 0 to 9");
    if (options.tagBlock) {
        if (options.tagBlock->size() > kMaxTagBlock)
            throw PackageRefused("the tag block is " + std::to_string(options.tagBlock->size()) +
                                 " bytes; it must stay below 1024");
        if (options.tagBlock->find('\0') != std::string::npos) throw PackageRefused("a tag contains a zero byte");
    }
}

void WritePackage(std::ostream& out, const std::vector<PackageInput>& files, const PackageOptions& options) {
    ValidatePackage(files, options);
    std::string manifest;
    std::uint64_t payloadSize = 0;
    for (const auto& file : files) {
        manifest += file.name + "|" + file.dir + "|" + std::to_string(file.size) + "|" +
                    std::to_string(file.stamp) + "\r\n";
        payloadSize += file.size;
    }
    out.write(manifest.data(), static_cast<std::streamsize>(manifest.size()));
    const unsigned char sizeField[4] = {
        static_cast<unsigned char>(payloadSize), static_cast<unsigned char>(payloadSize >> 8),
        static_cast<unsigned char>(payloadSize >> 16), static_cast<unsigned char>(payloadSize >> 24)};
    out.write(reinterpret_cast<const char*>(sizeField), 4);

    Deflater deflater(out);
    for (const auto& file : files) DeflateContent(deflater, file);
    deflater.Finish();

    const std::uint64_t packageLength = manifest.size() + 4 + deflater.Written() + 2 * kFieldWidth;
    if (packageLength > static_cast<std::uint64_t>(kMaxLength))
        throw PackageRefused("the package would be 2 GiB or larger");
    out << Digits(packageLength, 10) << Digits(manifest.size(), 10);
    if (options.modeDigit) out << kMarkerPrefix << *options.modeDigit;
    if (options.tagBlock) out << *options.tagBlock << kTagLengthPrefix << Digits(options.tagBlock->size(), 4);
    if (!out) throw std::runtime_error("cannot write the package");
}

}  // namespace vx
