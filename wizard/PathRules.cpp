#include "wizard/PathRules.h"

#include "base/AnsiText.h"

namespace vx {

namespace {

constexpr std::string_view kProductFolder = "ZORozizir";

// Where the last character starts, stepping over double-byte characters.
std::size_t LastCharStart(std::string_view text) {
    std::size_t last = 0;
    for (std::size_t i = 0; i < text.size(); i += CharLength(text, i)) last = i;
    return last;
}

bool IsAbsolute(std::string_view text) {
    const bool drive = text.size() >= 3 && ((text[0] | 0x20) >= 'a' && (text[0] | 0x20) <= 'z') && text[1] == ':' &&
                       text[2] == '\\';
    return drive || text.substr(0, 2) == "\\\\";
}

}  // namespace

std::optional<std::string> InstallFolderFor(std::string_view typed) {
    if (typed.empty() || !IsAbsolute(typed)) return std::nullopt;
    std::string folder(typed);
    const std::size_t last = LastCharStart(folder);
    if (last == folder.size() - 1 && folder[last] == '\\') folder.pop_back();
    const std::string_view tail = std::string_view(folder).substr(
        folder.size() >= kProductFolder.size() ? folder.size() - kProductFolder.size() : 0);
    if (!SameAsciiNoCase(tail, kProductFolder)) folder += "\\ZORozizir";
    return folder;
}

}  // namespace vx
