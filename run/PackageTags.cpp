#include "run/PackageTags.h"

#include "base/AnsiText.h"
#include "engine/package/PackageLayout.h"
#include "engine/package/SplitFields.h"

namespace vx {

namespace {

constexpr std::size_t kMaxFallbackLength = 255;

// The part of a path after its last folder separator, stepping over
// double-byte characters (whose second byte may be 0x5C, as in "誠").
std::string_view FileNamePart(std::string_view path) {
    std::size_t start = 0;
    for (std::size_t i = 0; i < path.size(); i += CharLength(path, i))
        if (path[i] == '\\' || path[i] == '/' || path[i] == ':') start = i + 1;
    return path.substr(start);
}

void ApplyFileNameFallback(TGameZQInfo& info, std::string_view path) {
    const std::string_view name = FileNamePart(path);
    // Plain byte searches: a double-byte character whose second byte is "_"
    // counts as a match, as it always has.
    const auto dash = name.find('-');
    if (dash == std::string_view::npos || name.find('_') == std::string_view::npos) return;
    const std::string_view base = name.substr(0, name.size() >= 4 ? name.size() - 4 : 0);
    const std::string_view rest =
        dash + 1 < base.size() ? base.substr(dash + 1, kMaxFallbackLength) : std::string_view{};
    const auto underscore = rest.find('_');
    const std::string_view area = underscore == std::string_view::npos ? std::string_view{} : rest.substr(0, underscore);
    const std::string_view game =
        underscore == std::string_view::npos ? rest : rest.substr(underscore + 1, kMaxFallbackLength);
    if (info.AreaID.empty()) info.AreaID = area;
    if (info.gameID.empty()) info.gameID = game;
}

}  // namespace

void ParseTagBlock(TGameZQInfo& info, std::string_view block, std::string_view setupFileName) {
    for (const auto& item : SplitFields(block)) {
        const std::string_view key = std::string_view(item).substr(0, 4);
        const std::string value = item.size() > 4 ? item.substr(4) : std::string{};
        if (item.size() < 4) continue;
        if (key == "t01:") info.AreaID = value;
        else if (key == "t02:") info.ggtdAddr = value;
        else if (key == "t03:") info.gameID = value;
    }
    ApplyFileNameFallback(info, setupFileName);
}

TGameZQInfo ReadPackageTags(ByteSource& setupFile, std::string_view setupFileName) {
    TGameZQInfo info;
    const Trailer trailer = ReadTrailer(setupFile, FindPackageEnd(setupFile));
    if (trailer.length == 0) return info;
    info.AZFS = trailer.marker;
    ParseTagBlock(info, trailer.tagBlock, setupFileName);
    return info;
}

}  // namespace vx
