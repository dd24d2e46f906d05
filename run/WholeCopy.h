#pragma once
// The installed-copy check's look at the files of a copy of this setup's own
// release: only a whole copy is current.
#include <string>

// True when every file of this setup's package is in `folder` (ending in "\")
// with the size and time stamp the install gave it; each file that is not is
// named in the install log. A package whose file list cannot be read cannot
// repair anything: the copy then counts as whole.
bool IsWholeCopy(const std::string& folder);
