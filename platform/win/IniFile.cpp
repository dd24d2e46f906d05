#include "platform/win/IniFile.h"

#include <windows.h>

#include "platform/TextCp936.h"

namespace vx::win {

void WriteIniString(const std::string& file, const std::string& section, const std::string& key,
                    const std::string& value) {
    if (!WritePrivateProfileStringW(Cp936ToWide(section).c_str(), Cp936ToWide(key).c_str(),
                                    Cp936ToWide(value).c_str(), Cp936ToWide(file).c_str()))
        throw std::runtime_error("Unable to write to " + file);
}

}  // namespace vx::win
