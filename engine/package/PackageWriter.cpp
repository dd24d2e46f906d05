#include "engine/package/PackageWriter.h"

#include <algorithm>
#include <cstdio>
#include <cerrno>
#include <fstream>
#include <system_error>

#include "base/AnsiText.h"
#include "engine/package/Manifest.h"
#include "engine/package/PackageLayout.h"
#include "engine/package/WindowsNames.h"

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

void DeflateContent(ChunkedDeflater& deflater, const PackageInput& file) {
    if (const auto* bytes = std::get_if<std::string>(&file.content)) {
        if (bytes->size() != file.size) throw std::runtime_error("size mismatch for " + file.name);
        deflater.Write(bytes->data(), bytes->size());
        return;
    }
    const auto& path = std::get<std::filesystem::path>(file.content);
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path.string() + ": " +
                                 std::error_code(errno, std::generic_category()).message());
    std::vector<char> buffer(kDeflateChunk);
    std::uint64_t total = 0;
    while (in) {
        in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        const auto got = static_cast<std::size_t>(in.gcount());
        total += got;
        if (got) deflater.Write(buffer.data(), got);
    }
    if (total != file.size) throw std::runtime_error(path.string() + " changed while it was being packed");
}

// The manifest: one line per file, each ended by CR LF.
std::string ManifestText(const std::vector<PackageInput>& files) {
    std::string manifest;
    for (const auto& file : files)
        manifest += file.name + "|" + file.dir + "|" + std::to_string(file.size) + "|" + std::to_string(file.stamp) +
                    "\r\n";
    return manifest;
}

// Everything of a package but the compressed payload: manifest, payload size,
// the two length fields.
std::uint64_t PackageLengthWith(std::uint64_t manifestLength, std::uint64_t streamLength) {
    return manifestLength + 4 + streamLength + 2 * kFieldWidth;
}

// The smallest zlib stream: header, an empty final block, checksum.
constexpr std::uint64_t kSmallestStream = 2 + 2 + 4;

[[noreturn]] void RefuseLargePackage() { throw PackageRefused("the package would be 2 GiB or larger"); }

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
        if (const std::string problem = WindowsNameProblem(file.name); !problem.empty())
            throw PackageRefused(file.name + ": " + problem);
        if (file.size > static_cast<std::uint64_t>(kMaxLength))
            throw PackageRefused(file.name + " is 2 GiB or larger");
        if (file.stamp > static_cast<std::uint32_t>(kMaxLength))
            throw PackageRefused("the time stamp of " + file.name + " does not fit the format (2044 or later)");
        total += file.size;
        if (total > static_cast<std::uint64_t>(kMaxLength))
            throw PackageRefused("the files add up to 2 GiB or more, more than a package can carry");
    }
    std::vector<std::string> names;
    for (const auto& file : files) names.push_back(file.name);
    if (const auto clashes = FindNameClashes(names); !clashes.empty())
        throw PackageRefused(files[clashes[0].first].name + " and " + files[clashes[0].second].name +
                             " would be one file on Windows");
    if (PackageLengthWith(ManifestText(files).size(), kSmallestStream) > static_cast<std::uint64_t>(kMaxLength))
        RefuseLargePackage();
    if (options.modeDigit && (*options.modeDigit < '0' || *options.modeDigit > '9'))
        throw PackageRefused("the mode must be one digit, 0 to 9");
    if (options.tagBlock) {
        if (options.tagBlock->size() > kMaxTagBlock)
            throw PackageRefused("the tag block is " + std::to_string(options.tagBlock->size()) +
                                 " bytes; it must stay below 1024");
        if (options.tagBlock->find('\0') != std::string::npos) throw PackageRefused("a tag contains a zero byte");
    }
}

void WritePackage(std::ostream& out, const std::vector<PackageInput>& files, const PackageOptions& options,
                  const CompressionSettings& compression, const WriteProgress& progress, std::uint64_t lengthLimit) {
    ValidatePackage(files, options);
    const std::uint64_t limit = std::min(lengthLimit, static_cast<std::uint64_t>(kMaxLength));
    const std::string manifest = options.manifestText ? *options.manifestText : ManifestText(files);
    std::uint64_t payloadSize = 0;
    for (const auto& file : files) payloadSize += file.size;
    out.write(manifest.data(), static_cast<std::streamsize>(manifest.size()));
    const unsigned char sizeField[4] = {
        static_cast<unsigned char>(payloadSize), static_cast<unsigned char>(payloadSize >> 8),
        static_cast<unsigned char>(payloadSize >> 16), static_cast<unsigned char>(payloadSize >> 24)};
    out.write(reinterpret_cast<const char*>(sizeField), 4);

    // A payload that does not compress can make the package too large: found
    // out as soon as the stream written so far (plus its checksum) passes the
    // limit, not after the whole payload.
    ChunkedDeflater deflater(out, compression, [&](std::uint64_t in, std::uint64_t written) {
        if (PackageLengthWith(manifest.size(), written + 4) > limit) RefuseLargePackage();
        if (progress) progress(in);
    });
    for (const auto& file : files) DeflateContent(deflater, file);
    deflater.Finish();

    const std::uint64_t packageLength = PackageLengthWith(manifest.size(), deflater.Written());
    if (packageLength > limit) RefuseLargePackage();
    out << Digits(packageLength, 10) << Digits(manifest.size(), 10);
    if (options.modeDigit) out << kMarkerPrefix << *options.modeDigit;
    if (options.tagBlock) out << *options.tagBlock << kTagLengthPrefix << Digits(options.tagBlock->size(), 4);
    if (!out) throw std::runtime_error("cannot write the package");
}

}  // namespace vx
