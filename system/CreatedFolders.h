#pragma once
// The install folders this run is about to create, each with the number of
// its levels that were missing (see base/FolderLevels.h): what the uninstall
// entry records. Noted by every place that may create the install folder,
// before it does; the first note of a folder holds, since a later one finds
// it made.
#include <string>

namespace vx {

// `folder` in code page 936, as the install folder's text has it.
void NoteFolderBeforeCreating(const std::string& folder);
// The levels of `folder` this run created; 0 when it was not noted.
unsigned FolderLevelsCreated(const std::string& folder);
// For a run that did not complete (cancelled, failed): removes the levels
// noted folders had missing, innermost first, each only once empty, so that
// a later install finds, and records, them missing again.
void RemoveCreatedFoldersIfEmpty();

}  // namespace vx
