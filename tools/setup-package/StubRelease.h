#pragma once
// The setup's release: the version of the main program it carries (or the
// one --version names), written into the bare setup program's version
// resource so that the installed-copy check, the uninstall entry and the
// file's properties all say the release it installs.
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "base/VersionText.h"
#include "engine/package/PackageWriter.h"

namespace vx::tool {

// The release of a build: `requested` (--version) when given, else the file
// version of VazErevor.exe at the top of the payload. Throws CommandFailed
// when there is neither (no main program, or one without a version). A
// --version that differs from the main program's is warned about: the
// installed copy reports its main program's version.
VersionNumbers ReleaseOf(const std::vector<PackageInput>& files, const std::optional<VersionNumbers>& requested,
                         std::ostream& warnings);

// The bare setup program's bytes with `release` written into its version
// resource (fixed part and string tables). A certificate table at its end is
// dropped, with the security directory: the signature no longer matches the
// changed program. Throws CommandFailed when the version cannot be written.
std::string StubWithRelease(std::string stub, const VersionNumbers& release, const std::string& stubName);

// The release a setup file (or any program) says in its version resource;
// reads only the program in front of the package. None when it has none.
std::optional<VersionNumbers> ReleaseOfSetup(const std::filesystem::path& setup, std::uint64_t packageStart);

}  // namespace vx::tool
