#pragma once
#include <stdexcept>
#include <string>

namespace vx::win {

// Writes one key of an initialisation file through the system's profile
// writer: other sections and keys stay, a missing file is created. Throws
// "Unable to write to <file>" when it fails.
void WriteIniString(const std::string& file, const std::string& section, const std::string& key,
                    const std::string& value);

}  // namespace vx::win
