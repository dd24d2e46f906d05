#pragma once
// Paths past the old 260-character limit: every file call of the program
// goes through the extended-length form ("\\?\C:\..." or "\\?\UNC\server\...").
#include <string>
#include <string_view>

namespace vx::win {

// The extended-length form of a path: made full first (the system does not
// resolve "/", "." or ".." in that form), then prefixed. A path already in
// that form, or a device path ("\\.\"), is returned as it is; an empty one
// stays empty.
std::wstring ExtendedPath(std::wstring_view path);

// A path back from the extended form, in code page 936 as the logs show it;
// empty when code page 936 cannot hold it.
std::string ShownPath936(const std::wstring& path);

// The same for a code page 936 path.
std::wstring ExtendedPath936(std::string_view cp936);

}  // namespace vx::win
