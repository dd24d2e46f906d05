#pragma once
// Makes a package: manifest, payload size, one zlib stream (compressed in
// chunks on several threads, see ChunkedDeflate.h), the two length fields and
// the optional trailer. Everything the format cannot carry is refused before
// the first byte is written; only a package that the compressed payload makes
// 2 GiB or larger can be found out while writing, and stops the work then.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "engine/package/ChunkedDeflate.h"
#include "engine/package/PackageLayout.h"

namespace vx {

struct PackageInput {
    std::string name;   // relative path, "\" separated, code page 936
    std::string dir;    // the source folder on the build machine (never read back)
    std::uint64_t size = 0;
    std::uint32_t stamp = 0;  // DOS date-time, local time
    // The content: a file on disk, or the bytes themselves.
    std::variant<std::filesystem::path, std::string> content;
};

struct PackageOptions {
    std::optional<char> modeDigit;  // marker "YXZQAZFS:<digit>"
    std::optional<std::string> tagBlock;  // tags joined by "|"; present even when empty
    // The manifest text to write instead of one line per file (an update's,
    // engine/package/UpdateManifest.h); the files are then its payload pieces.
    std::optional<std::string> manifestText;
};

class PackageRefused : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// Throws PackageRefused with a message naming the culprit.
void ValidatePackage(const std::vector<PackageInput>& files, const PackageOptions& options);

// Called as the payload is written: uncompressed bytes of the files done.
using WriteProgress = std::function<void(std::uint64_t bytesDone)>;

// Validates, then writes the package (without the stub) to `out`. Throws
// PackageRefused, or std::runtime_error when a file cannot be read or
// changed size while being packed. The files are read as they are packed,
// never held whole. `lengthLimit` stands in for the format's limit when it
// is lower (a test of a large build that stops without writing 2 GiB).
void WritePackage(std::ostream& out, const std::vector<PackageInput>& files, const PackageOptions& options,
                  const CompressionSettings& compression = {}, const WriteProgress& progress = {},
                  std::uint64_t lengthLimit = kMaxLength);

// The tag block made from tags in "t01:VALUE" form.
std::string JoinTags(const std::vector<std::string>& tags);

}  // namespace vx
