#include "platform/win/LogFile.h"

#include <windows.h>

#include "base/DecimalText.h"
#include "platform/win/Files.h"
#include "platform/win/LongPath.h"

namespace vx::win {

LogFile::LogFile(const std::wstring& path) {
    const std::wstring full = ExtendedPath(path);
    const std::size_t folderEnd = full.rfind(L'\\');
    if (folderEnd != std::wstring::npos) ForceDirectoriesWide(full.substr(0, folderEnd));
    file_ = UniqueHandle(CreateFileW(full.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                                     FILE_ATTRIBUTE_NORMAL, nullptr));
}

void LogFile::Append(std::string_view utf8) {
    if (!file_ || broken_) return;
    DWORD written = 0;
    if (!WriteFile(file_.get(), utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr) ||
        written != utf8.size())
        broken_ = true;
}

std::string LocalTimeText() {
    SYSTEMTIME time{};
    GetLocalTime(&time);
    return PaddedDecimal(time.wYear, 4) + "-" + PaddedDecimal(time.wMonth, 2) + "-" + PaddedDecimal(time.wDay, 2) +
           " " + PaddedDecimal(time.wHour, 2) + ":" + PaddedDecimal(time.wMinute, 2) + ":" +
           PaddedDecimal(time.wSecond, 2) + "." + PaddedDecimal(time.wMilliseconds, 3);
}

}  // namespace vx::win
