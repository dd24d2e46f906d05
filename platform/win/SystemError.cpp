#include "platform/win/SystemError.h"

#include "platform/TextCp936.h"

namespace vx::win {

std::string SystemErrorText(DWORD error) {
    wchar_t* buffer = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0,
        reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring text(buffer ? buffer : L"", length);
    if (buffer) LocalFree(buffer);
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ')) text.pop_back();
    const std::string number = "(error " + std::to_string(error) + ")";
    const auto cp936 = WideToCp936(text);
    return cp936 && !cp936->empty() ? *cp936 + " " + number : number;
}

}  // namespace vx::win
