#pragma once
#include <stdexcept>
#include <string>

namespace vx::win {

// Writes one key of an initialisation file (see base/IniText.h): other
// sections and keys stay, a missing file is created. The file is read and
// written through the extended-length path, so an install folder of any
// length works, which the system's profile writer (260 characters) does not.
// Throws "Unable to write to <file>" when it fails.
void WriteIniString(const std::string& file, const std::string& section, const std::string& key,
                    const std::string& value);

}  // namespace vx::win
