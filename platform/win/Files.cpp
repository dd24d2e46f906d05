#include "platform/win/Files.h"

#include <windows.h>

#include "base/AnsiText.h"
#include "platform/TextCp936.h"

namespace vx::win {

namespace {
DWORD Attributes(const std::string& path) { return GetFileAttributesW(Cp936ToWide(path).c_str()); }
}  // namespace

bool FileExists(const std::string& path) {
    const DWORD attributes = Attributes(path);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool DirectoryExists(const std::string& path) {
    const DWORD attributes = Attributes(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool ForceDirectories(const std::string& path) {
    if (path.empty()) return false;
    std::string folder = path;
    while (folder.size() > 1 && (folder.back() == '\\' || folder.back() == '/') &&
           FileNameStart(folder) == folder.size())
        folder.pop_back();
    if (DirectoryExists(folder) || folder.size() <= 3) return DirectoryExists(folder);
    const std::string parent = ExtractFilePath(folder);
    if (!parent.empty() && parent != folder) ForceDirectories(parent);
    CreateDirectoryW(Cp936ToWide(folder).c_str(), nullptr);
    return DirectoryExists(folder);
}

std::string ExtractFilePath(const std::string& path) { return path.substr(0, FileNameStart(path)); }

std::string ExtractFileName(const std::string& path) { return path.substr(FileNameStart(path)); }

std::string ExeName() {
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length < buffer.size()) {
            buffer.resize(length);
            break;
        }
        buffer.resize(buffer.size() * 2);
    }
    // A path outside code page 936 cannot be passed on as text; keep what converts.
    return WideToCp936(buffer).value_or(std::string{});
}

}  // namespace vx::win
