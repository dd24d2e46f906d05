#pragma once
// list, verify and extract of update setups (UpdatePlan.h makes them).
#include <filesystem>
#include <ostream>

namespace vx::tool {

// True when the file's package is an update's (false for anything else,
// readable or not: the full setup's commands then say what is wrong).
bool IsUpdateSetup(const std::filesystem::path& setup);

// The releases and one line per file: what the update does to it.
void ListUpdate(const std::filesystem::path& setup, std::ostream& out);

// The manifest, the whole payload stream, and each delta against its entry.
void VerifyUpdate(const std::filesystem::path& setup, std::ostream& out);

// Extracts the base (a full setup) into `folder`, then applies the update
// there as the setup program does: every file it patches or keeps is proven
// the base's first, every patched file the new one before it is moved in.
void ExtractUpdate(const std::filesystem::path& update, const std::filesystem::path& base,
                   const std::filesystem::path& folder, bool force, std::ostream& out);

}  // namespace vx::tool
