#include "engine/package/PackageLayout.h"

#include <cstring>

#include "base/AnsiText.h"
#include "base/PackageError.h"

namespace vx {

namespace {

std::string ReadText(ByteSource& source, std::uint64_t offset, std::size_t length) {
    std::string bytes(length, '\0');
    source.ReadAt(offset, bytes.data(), length);
    return std::string(UpToZero(bytes));
}

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

[[noreturn]] void Truncated(const char* what) {
    throw PackageError(PackageFault::Truncated, std::string("the setup file ends too early: ") + what);
}

std::uint32_t ReadLengthField(ByteSource& source, std::uint64_t offset, const char* name) {
    long long value = 0;
    if (!ParseDecimal(ReadText(source, offset, kFieldWidth), kMaxLength, value))
        throw PackageError(PackageFault::BadLengthField, std::string("the ") + name + " is not a number");
    return static_cast<std::uint32_t>(value);
}

}  // namespace

Trailer ReadTrailer(ByteSource& source, std::uint64_t end) {
    Trailer trailer;
    if (end < kFieldWidth) Truncated("no room for the package's length fields");
    const std::string last = ReadText(source, end - kFieldWidth, kFieldWidth);

    if (StartsWith(last, kMarkerPrefix)) {
        trailer.length = kFieldWidth;
        trailer.marker = last;
        return trailer;
    }
    if (!StartsWith(last, kTagLengthPrefix)) return trailer;

    long long n = 0;
    const std::string digits = last.substr(std::strlen(kTagLengthPrefix));
    if (digits.size() != 4 || !ParseDecimal(digits, 9999, n))
        throw PackageError(PackageFault::BadLengthField, "the tag length field is not a number");
    if (n > static_cast<long long>(kMaxTagBlock))
        throw PackageError(PackageFault::TagBlockTooLarge, "the tag block is 1024 bytes or more");
    const auto tagLength = static_cast<std::uint64_t>(n);
    if (end < kFieldWidth + tagLength) Truncated("no room for the tag block");

    trailer.hasTags = true;
    trailer.tagBlock = ReadText(source, end - kFieldWidth - tagLength, tagLength);
    trailer.length = kFieldWidth + tagLength;
    if (end >= 2 * kFieldWidth + tagLength) {
        const std::string marker = ReadText(source, end - 2 * kFieldWidth - tagLength, kFieldWidth);
        if (StartsWith(marker, kMarkerPrefix)) {
            trailer.marker = marker;
            trailer.length += kFieldWidth;
        }
    }
    return trailer;
}

PackageLocation LocatePackage(ByteSource& source) {
    PackageLocation location;
    location.end = FindPackageEnd(source);
    location.trailer = ReadTrailer(source, location.end);
    const std::uint64_t fieldsEnd = location.end - location.trailer.length;
    if (fieldsEnd < 2 * kFieldWidth) Truncated("no room for the package's length fields");

    location.packageLength = ReadLengthField(source, fieldsEnd - 2 * kFieldWidth, "package length field");
    location.manifestLength = ReadLengthField(source, fieldsEnd - kFieldWidth, "manifest length field");
    const std::uint64_t a = location.packageLength;
    const std::uint64_t b = location.manifestLength;
    if (a > fieldsEnd) Truncated("the package is longer than the file");
    if (b + 4 + 2 * kFieldWidth > a)
        throw PackageError(PackageFault::BadLengthField, "the length fields do not fit together");
    location.start = fieldsEnd - a;
    return location;
}

}  // namespace vx
