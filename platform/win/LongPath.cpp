#include "platform/win/LongPath.h"

#include <windows.h>

#include "platform/TextCp936.h"

namespace vx::win {

namespace {
constexpr std::wstring_view kExtended = L"\\\\?\\";
constexpr std::wstring_view kDevice = L"\\\\.\\";
constexpr std::wstring_view kExtendedUnc = L"\\\\?\\UNC\\";
}  // namespace

std::wstring ExtendedPath(std::wstring_view path) {
    if (path.empty() || path.starts_with(kExtended) || path.starts_with(kDevice)) return std::wstring(path);
    const std::wstring input(path);
    // The wide call takes inputs and gives results up to 32,767 characters.
    std::wstring full(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetFullPathNameW(input.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
        if (length == 0) return input;
        if (length < full.size()) {
            full.resize(length);
            break;
        }
        full.resize(length + 1);
    }
    if (full.starts_with(L"\\\\")) return std::wstring(kExtendedUnc) + full.substr(2);
    return std::wstring(kExtended) + full;
}

std::string ShownPath936(const std::wstring& path) {
    std::wstring shown = path;
    if (shown.starts_with(kExtendedUnc)) shown = L"\\\\" + shown.substr(kExtendedUnc.size());
    else if (shown.starts_with(kExtended)) shown = shown.substr(kExtended.size());
    return WideToCp936(shown).value_or(std::string{});
}

std::wstring ExtendedPath936(std::string_view cp936) { return ExtendedPath(Cp936ToWide(cp936)); }

}  // namespace vx::win
