#pragma once
// The host's own text (UTF-8 on Linux, UTF-16 on Windows) against the code
// page 936 texts of the package, and texts for messages: UTF-8 on both
// systems (on Windows the console streams show them, platform/Console.h).
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vx::tool {

// A command-line argument or path in the host's own text.
using HostString = std::filesystem::path::string_type;

// None when the text has a character code page 936 cannot represent.
std::optional<std::string> HostToCp936(const HostString& text);

// One path component of a package name, as a host path.
std::filesystem::path Cp936ToPath(std::string_view component);

// A path for a message.
std::string Display(const std::filesystem::path& path);

// A package text (name, tag) for the console.
std::string DisplayCp936(std::string_view cp936);

// An ASCII literal as a host string, for comparing arguments.
HostString Widen(std::string_view ascii);

}  // namespace vx::tool
