#pragma once
#include <stdexcept>
#include <string>

namespace vx {

// What is wrong with a package, so callers can react by kind while the text
// explains the detail to a person.
enum class PackageFault {
    Unreadable,        // the file cannot be opened or read
    Truncated,         // the file is shorter than what its tail announces
    BadLengthField,    // a length field or the tag length is not a number
    TagBlockTooLarge,  // tag block of 1024 bytes or more
    BadManifest,       // a manifest line lacks fields or has a bad size
    UnsafeName,        // an entry name that would leave the target folder
    SizeMismatch,      // entry sizes do not add up to the payload size
    BadStream,         // the zlib stream is corrupt, short or too long
};

class PackageError : public std::runtime_error {
public:
    PackageError(PackageFault fault, const std::string& detail)
        : std::runtime_error(detail), fault_(fault) {}
    PackageFault Fault() const { return fault_; }

private:
    PackageFault fault_;
};

}  // namespace vx
