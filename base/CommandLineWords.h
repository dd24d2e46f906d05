#pragma once
// The words of a Windows command line, as the setup program and the
// uninstaller read theirs: blanks, the program name, quoted arguments.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vx {

bool IsBlank(wchar_t c);

// ASCII-only upper-casing of one character; others are left alone.
wchar_t AsciiUpper(wchar_t c);
// True when `text` begins with `prefix`, ignoring the case of ASCII letters.
bool StartsWithNoCase(std::wstring_view text, std::wstring_view prefix);
// True when `a` and `b` are the same but for the case of ASCII letters.
bool SameAsciiNoCase(std::wstring_view a, std::wstring_view b);

// `text` in double quotes: one word on a command line even with blanks in
// it, and a path that cannot be read as a shorter one ("C:\My.exe" for
// "C:\My Games\...").
std::wstring CommandLineQuoted(std::wstring_view text);
std::string CommandLineQuoted(std::string_view text);

// "/" or "-": what starts a switch.
bool IsSwitchMark(wchar_t c);

// The switches both programs take, read from `name` (a switch without its
// mark): /S, /? and /LOG=<file>. False for any other; `error` says what is
// wrong with one that is taken (a /LOG= without a file name).
bool ReadCommonSwitch(std::wstring_view name, bool& silent, bool& help, std::optional<std::wstring>& logFile,
                      std::wstring& error);

// Where the arguments start: after the program name, quoted or up to the
// first blank.
std::size_t SkipProgramName(std::wstring_view line);

// One argument from `at` up to the next blank outside quotes; the quotes are
// dropped and `at` is left on the blank.
std::wstring NextToken(std::wstring_view line, std::size_t& at);

}  // namespace vx
