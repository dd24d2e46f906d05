#pragma once
// The matching rule for stopping a program by its image name.
#include <string>
#include <string_view>

namespace vx {

// True when the file-name part of the image name (after its last "\" or ":")
// or the whole image name equals the wanted name, ASCII letters compared
// without case; every other byte compares exactly.
bool MatchesImageName(std::string_view imageName, std::string_view wantedName);

}  // namespace vx
