#pragma once
// The four operations of setup-package. Each writes its report to `out` and
// throws CommandFailed (or a package error) when it cannot finish. Those that
// take long draw a progress line on `progress` when it is given.
#include <filesystem>
#include <optional>
#include <ostream>
#include <vector>

#include "base/VersionText.h"
#include "engine/package/ChunkedDeflate.h"
#include "tools/setup-package/HostText.h"

namespace vx::tool {

struct BuildRequest {
    std::filesystem::path stub;
    std::filesystem::path from;
    std::filesystem::path out;
    // An update setup: the full setup of the release it starts from (read only).
    std::filesystem::path base;
    std::optional<char> modeDigit;
    // The setup's release (--version); none: the main program's file version.
    std::optional<VersionNumbers> version;
    std::vector<HostString> tags;  // "t01:VALUE", in the host's text
    std::vector<HostString> excludes;  // --exclude patterns (FolderScan.h)
    CompressionSettings compression;
    // Run on the finished file before it takes its final name; "%1" is its
    // quoted path. Empty: none.
    HostString signCommand;
};

// Appends a package made from the folder to a copy of the bare setup program,
// then runs the signing command on it when one is given. The output appears
// complete (and signed) or not at all. Everything refused is found before any
// compression. Warnings (a signed stub, skipped links, no main program or no
// uninstaller at the top ...) go to `warnings`; the progress line to
// `progress` (none when null).
void BuildSetup(const BuildRequest& request, std::ostream& out, std::ostream& warnings,
                std::ostream* progress = nullptr);

// Prints the release, the marker, the tags and one line per manifest entry.
void ListPackage(const std::filesystem::path& setup, std::ostream& out);

// Inflates the whole payload through the setup program's own reader.
void VerifyPackage(const std::filesystem::path& setup, std::ostream& out, std::ostream* progress = nullptr);

// Writes every entry below `folder`, with its modification time.
void ExtractPackage(const std::filesystem::path& setup, const std::filesystem::path& folder, bool force,
                    std::ostream& out, std::ostream* progress = nullptr);

}  // namespace vx::tool
