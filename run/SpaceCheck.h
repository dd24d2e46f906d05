#pragma once
// The disk space check before an install run: the package's entries against
// the free space of the install folder's volume.
#include <optional>
#include <string>

// What a person is told when the volume that holds (or will hold) `folder`
// lacks the space the package needs; none when there is enough or the system
// cannot tell (the run then stops by itself should the drive run full).
// Logs the figures either way.
std::optional<std::string> SpaceShortage(const std::string& folder);
