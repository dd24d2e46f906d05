#pragma once
// The words of a Windows command line, as the setup program and the
// uninstaller read theirs: blanks, the program name, quoted arguments.
#include <cstddef>
#include <string>
#include <string_view>

namespace vx {

bool IsBlank(wchar_t c);

// True when `text` begins with `prefix`, ignoring the case of ASCII letters.
bool StartsWithNoCase(std::wstring_view text, std::wstring_view prefix);

// Where the arguments start: after the program name, quoted or up to the
// first blank.
std::size_t SkipProgramName(std::wstring_view line);

// One argument from `at` up to the next blank outside quotes; the quotes are
// dropped and `at` is left on the blank.
std::wstring NextToken(std::wstring_view line, std::size_t& at);

}  // namespace vx
