#pragma once
// Byte-level rules for texts in code page 936 (the package, the tags and the
// program's own literals), applied explicitly so they hold on any system.
#include <cstddef>
#include <string>
#include <string_view>

namespace vx {

// A lead byte starts a two-byte character in code page 936.
constexpr bool IsLeadByte(unsigned char c) { return c >= 0x81 && c <= 0xFE; }

// Length in bytes of the character starting at text[i] (1 or 2).
inline std::size_t CharLength(std::string_view text, std::size_t i) {
    return IsLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size() ? 2 : 1;
}

// The text up to its first zero byte: texts read from the file end there.
inline std::string_view UpToZero(std::string_view text) {
    auto zero = text.find('\0');
    return zero == std::string_view::npos ? text : text.substr(0, zero);
}

// Position after the last "\", "/" or ":" of a path, stepping over
// double-byte characters (whose second byte may be 0x5C): where its file name
// starts.
std::size_t FileNameStart(std::string_view path);

// The folder part of a path including its trailing "\" ("" when it has none).
inline std::string FolderPart(std::string_view path) { return std::string(path.substr(0, FileNameStart(path))); }

// ASCII-only upper-casing: other bytes, including double-byte characters,
// are left alone.
std::string AsciiUpper(std::string_view text);
// True when `a` and `b` are the same but for the case of ASCII letters.
bool SameAsciiNoCase(std::string_view a, std::string_view b);

// Parses a text made only of decimal digits (leading zeros allowed) into a
// value of at most `max`; false for anything else, including an empty text.
bool ParseDecimal(std::string_view text, long long max, long long& value);

}  // namespace vx
