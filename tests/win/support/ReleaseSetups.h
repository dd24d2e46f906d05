#pragma once
// Setups that say their release, as the builder makes them: full setups and
// update setups planned from a full setup of the release they start from.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/package/PackageWriter.h"
#include "tools/setup-package/UpdatePlan.h"

namespace vx::test {

// The bare setup program (dist/Install.exe) with `release` ("a.b.c.d") in its
// version resource, followed by a package of `pieces`.
std::filesystem::path WriteReleaseSetup(const std::filesystem::path& setup, const std::string& release,
                                        const std::vector<PackageInput>& pieces, const PackageOptions& options = {});

// The update from the full setup `base` to `release`, whose files are
// `files`, on the program for updates (dist/Update.exe): what it carries is
// planned as the builder plans it, and returned.
vx::tool::UpdatePlan WriteUpdateSetup(const std::filesystem::path& setup, const std::filesystem::path& base,
                                      const std::vector<PackageInput>& files, const std::string& release);

}  // namespace vx::test
