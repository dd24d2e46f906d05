#include "platform/win/LogFile.h"

#include <windows.h>

#include <cstdio>

namespace vx::win {

namespace {
// Creates the folders above the file, outermost first; a part that exists or
// cannot be made (a drive, a server share) is passed over, and opening the
// file reports what is missing. Plain Win32 keeps std::filesystem, and the
// stream and locale code it drags in, out of the setup program.
void CreateParentFolders(const std::wstring& path) {
    for (std::size_t at = path.find_first_of(L"\\/", 1); at != std::wstring::npos;
         at = path.find_first_of(L"\\/", at + 1)) {
        if (path[at - 1] == L':' || path[at - 1] == L'\\' || path[at - 1] == L'/') continue;
        CreateDirectoryW(path.substr(0, at).c_str(), nullptr);
    }
}
}  // namespace

LogFile::LogFile(const std::wstring& path) {
    CreateParentFolders(path);
    file_ = UniqueHandle(CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                                     FILE_ATTRIBUTE_NORMAL, nullptr));
}

void LogFile::Append(std::string_view utf8) {
    if (!file_) return;
    DWORD written = 0;
    WriteFile(file_.get(), utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr);
}

std::string LocalTimeText() {
    SYSTEMTIME time{};
    GetLocalTime(&time);
    char text[32];
    std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u:%02u.%03u", time.wYear, time.wMonth, time.wDay,
                  time.wHour, time.wMinute, time.wSecond, time.wMilliseconds);
    return text;
}

}  // namespace vx::win
