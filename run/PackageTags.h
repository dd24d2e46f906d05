#pragma once
#include <string_view>

#include "base/ByteSource.h"
#include "run/GameInfo.h"

namespace vx {

// Fills the three tags from a tag block ("t01:9|t03:77"), then fills the
// missing area and game tags from the setup file's own name when it looks
// like "Setup-<area>_<game>.exe".
void ParseTagBlock(TGameZQInfo& info, std::string_view block, std::string_view setupFileName);

// Reads the marker and the tags from the trailer of the setup file. A file
// without a trailer gives empty tags (the file name is not looked at then).
// Throws PackageError for a malformed tag length field.
TGameZQInfo ReadPackageTags(ByteSource& setupFile, std::string_view setupFileName);

}  // namespace vx
