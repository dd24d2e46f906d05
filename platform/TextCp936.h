#pragma once
// Conversions between code page 936 (the package's and the program's text)
// and the host's own text: UTF-8 on Linux, UTF-16 on Windows.
#include <optional>
#include <string>
#include <string_view>

namespace vx {

// None when the text has a character that code page 936 cannot represent.
std::optional<std::string> Utf8ToCp936(std::string_view utf8);
// Bytes that are not valid code page 936 become U+FFFD.
std::string Cp936ToUtf8(std::string_view cp936);
// The same as UTF-16 code units, on both systems (how Windows holds names).
std::u16string Cp936ToUtf16(std::string_view cp936);

#ifdef _WIN32
std::wstring Cp936ToWide(std::string_view cp936);
std::optional<std::string> WideToCp936(std::wstring_view wide);
// Unpaired surrogates and bytes that are not valid UTF-8 become U+FFFD.
std::string WideToUtf8(std::wstring_view wide);
std::wstring Utf8ToWide(std::string_view utf8);
// For messages and logs: each character code page 936 has no byte for
// becomes "?".
inline std::string Cp936OrQuestionMarks(std::wstring_view wide) {
    std::string out;
    for (const wchar_t c : wide) out += WideToCp936(std::wstring_view(&c, 1)).value_or("?");
    return out;
}
#endif

}  // namespace vx
