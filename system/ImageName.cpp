#include "system/ImageName.h"

#include "base/AnsiText.h"

namespace vx {

bool MatchesImageName(std::string_view imageName, std::string_view wantedName) {
    const std::string wanted = AsciiUpper(wantedName);
    const auto separator = imageName.find_last_of("\\:");
    const std::string_view fileName =
        separator == std::string_view::npos ? imageName : imageName.substr(separator + 1);
    return AsciiUpper(fileName) == wanted || AsciiUpper(imageName) == wanted;
}

}  // namespace vx
