#include "base/CommandLineWords.h"

namespace vx {

wchar_t AsciiUpper(wchar_t c) { return c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - L'a' + L'A') : c; }

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t'; }

bool IsSwitchMark(wchar_t c) { return c == L'/' || c == L'-'; }

bool ReadCommonSwitch(std::wstring_view name, bool& silent, bool& help, std::optional<std::wstring>& logFile,
                      std::wstring& error) {
    if (SameAsciiNoCase(name, L"S")) {
        silent = true;
    } else if (name == L"?") {
        help = true;
    } else if (StartsWithNoCase(name, L"LOG=")) {
        if (name.size() == 4) error = L"/LOG= needs a file name";
        else logFile = std::wstring(name.substr(4));
    } else {
        return false;
    }
    return true;
}

bool StartsWithNoCase(std::wstring_view text, std::wstring_view prefix) {
    return text.size() >= prefix.size() && SameAsciiNoCase(text.substr(0, prefix.size()), prefix);
}

bool SameAsciiNoCase(std::wstring_view a, std::wstring_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
    return true;
}

std::wstring CommandLineQuoted(std::wstring_view text) { return L"\"" + std::wstring(text) + L"\""; }

std::string CommandLineQuoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

std::size_t SkipProgramName(std::wstring_view line) {
    if (!line.empty() && line[0] == L'"') {
        const std::size_t close = line.find(L'"', 1);
        return close == std::wstring_view::npos ? line.size() : close + 1;
    }
    std::size_t at = 0;
    while (at < line.size() && !IsBlank(line[at])) ++at;
    return at;
}

std::wstring NextToken(std::wstring_view line, std::size_t& at) {
    std::wstring token;
    bool inQuotes = false;
    for (; at < line.size(); ++at) {
        const wchar_t c = line[at];
        if (c == L'"') inQuotes = !inQuotes;
        else if (IsBlank(c) && !inQuotes) break;
        else token += c;
    }
    return token;
}

}  // namespace vx
