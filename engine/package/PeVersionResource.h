#pragma once
// The version resource of a Windows program, read and written in the file's
// bytes without the system's help (the package builder runs on Linux too):
// the file version in the fixed part, and the version texts of the string
// tables. Portable; no Windows headers.
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "base/VersionText.h"

namespace vx {

class PeVersionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The file version of the program's version resource (the fixed part's
// dwFileVersionMS/LS); none when the bytes are no PE image, have no version
// resource, or it is malformed. Never throws.
std::optional<VersionNumbers> ReadPeFileVersion(std::string_view image);

// Writes `version` into every version resource of the program: the fixed
// part's file and product version, and the texts "FileVersion" and
// "ProductVersion" of every string table (FormatVersionText; added where a
// table lacks them). The block is rebuilt and written where it lies; it may
// grow into the zero bytes that follow it up to the next resource structure
// or the end of the section, never further. Throws PeVersionError, saying why,
// when the image has no version resource, is malformed or has no room.
// Nothing else of the image changes (a certificate table stays where it is:
// it no longer matches).
void WritePeVersion(std::string& image, const VersionNumbers& version);

}  // namespace vx
