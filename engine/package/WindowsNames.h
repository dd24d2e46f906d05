#pragma once
// Names as Windows will store them. The builder refuses, and the reader
// treats as unsafe, every entry name that Windows would change, read as a
// device, or take for another entry's name; the install compares names the
// same way (the settings files it keeps). One set of rules on every system,
// so that what the builder accepts on Linux is what the setup accepts.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vx {

// The deepest entry path a package may hold (folders and the file), and the
// most UTF-16 units of one path part and of a whole name. Windows' extended
// paths end at 32,767 units, the install folder included.
constexpr std::size_t kMaxNameDepth = 64;
constexpr std::size_t kMaxPartUnits = 255;
constexpr std::size_t kMaxNameUnits = 32000;

// Windows' simple upper-casing of one UTF-16 unit, as its file systems
// compare names (full-width and Greek or Cyrillic letters included; letters
// outside ASCII never become ASCII ones, and no unit becomes two).
char16_t WindowsUpcase(char16_t unit);

// A code page 936 name as Windows compares it: UTF-16, every unit upper-cased.
std::u16string WindowsNameKey(std::string_view cp936);

// True when Windows takes the two code page 936 names for one.
bool SameWindowsName(std::string_view a, std::string_view b);

// Why Windows cannot hold this relative, "\" separated code page 936 name,
// or "" when it can: a device name in any part ("CON", "nul.txt", "COM1"),
// a part that ends in a dot or a blank (Windows drops them and lands on
// another name), a part of the form of a short 8.3 name ("x~1", which can
// stand for another file's long name), a character Windows does not allow,
// a part or a name too long, or more than kMaxNameDepth parts.
std::string WindowsNameProblem(std::string_view cp936);

// Two entries Windows would take for one file: equal names after Windows'
// case folding, or a file named like a folder another entry needs.
struct NameClash {
    std::size_t first;   // index of the earlier entry
    std::size_t second;  // index of the later one
    bool fileAndFolder;  // one of them is a folder of the other
};

// Every clash among the names (code page 936, "\" separated), in order.
std::vector<NameClash> FindNameClashes(const std::vector<std::string>& names);

}  // namespace vx
