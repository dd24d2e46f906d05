#include "platform/win/IniFile.h"

#include <windows.h>

#include "base/IniText.h"
#include "platform/win/FileWriter.h"
#include "platform/win/Handles.h"
#include "platform/win/LongPath.h"
#include "platform/win/SystemError.h"

namespace vx::win {

namespace {

// The file's bytes; empty when it does not exist. Throws when it exists but
// cannot be read.
std::string ReadExisting(const std::string& file) {
    UniqueHandle handle(CreateFileW(ExtendedPath936(file).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!handle) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND) return {};
        throw std::runtime_error("Unable to read " + file + ": " + SystemErrorText(error));
    }
    std::string bytes;
    char buffer[16384];
    DWORD read = 0;
    while (ReadFile(handle.get(), buffer, sizeof buffer, &read, nullptr) && read > 0) bytes.append(buffer, read);
    return bytes;
}

}  // namespace

void WriteIniString(const std::string& file, const std::string& section, const std::string& key,
                    const std::string& value) {
    const std::string text = SetIniValue(ReadExisting(file), section, key, value);
    try {
        WriteWholeFile(file, text);
    } catch (const FileWriteError& error) {
        throw std::runtime_error("Unable to write to " + file + ": " + error.what());
    }
}

}  // namespace vx::win
