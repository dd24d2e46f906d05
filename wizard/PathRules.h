#pragma once
// The folder rules of the options page's install button.
#include <optional>
#include <string>
#include <string_view>

namespace vx {

// The folder an options-page install uses for the typed text (code page
// 936): one trailing "\" removed, then "\ZORozizir" appended unless the text
// already ends in those nine letters (any case). None for a text that cannot
// name an install folder: empty, or not an absolute path ("C:\..." or a
// network path "\\server\share").
std::optional<std::string> InstallFolderFor(std::string_view typed);

}  // namespace vx
