#include <windows.h>

#include "platform/TextCp936.h"

namespace vx {

namespace {
constexpr UINT kCodePage = 936;

std::wstring ToWide(std::string_view text, UINT codePage) {
    if (text.empty()) return {};
    const int length = MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(length, L'\0');
    MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
    return wide;
}

std::optional<std::string> FromWide(std::wstring_view wide, UINT codePage, bool strict) {
    if (wide.empty()) return std::string{};
    BOOL usedDefault = FALSE;
    const DWORD flags = strict ? WC_NO_BEST_FIT_CHARS : 0;
    BOOL* check = strict ? &usedDefault : nullptr;
    const int length =
        WideCharToMultiByte(codePage, flags, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, check);
    std::string text(length, '\0');
    WideCharToMultiByte(codePage, flags, wide.data(), static_cast<int>(wide.size()), text.data(), length, nullptr,
                        check);
    if (strict && usedDefault) return std::nullopt;
    return text;
}
}  // namespace

std::wstring Cp936ToWide(std::string_view cp936) { return ToWide(cp936, kCodePage); }

std::optional<std::string> WideToCp936(std::wstring_view wide) { return FromWide(wide, kCodePage, true); }

std::string WideToUtf8(std::wstring_view wide) { return FromWide(wide, CP_UTF8, false).value_or(std::string{}); }

std::wstring Utf8ToWide(std::string_view utf8) { return ToWide(utf8, CP_UTF8); }

std::optional<std::string> Utf8ToCp936(std::string_view utf8) { return WideToCp936(ToWide(utf8, CP_UTF8)); }

std::u16string Cp936ToUtf16(std::string_view cp936) {
    const std::wstring wide = Cp936ToWide(cp936);
    return std::u16string(wide.begin(), wide.end());
}

std::string Cp936ToUtf8(std::string_view cp936) {
    return FromWide(Cp936ToWide(cp936), CP_UTF8, false).value_or(std::string{});
}

}  // namespace vx
