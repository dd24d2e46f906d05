#pragma once
// The folder levels an install run creates above and including its install
// folder, counted rather than named: the uninstall entry keeps the number,
// and the uninstaller removes at most that many levels, each only when empty.
// Portable: the file system is asked through a callback.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vx {

// The folder `folder` lies in, without a trailing "\"; none for a drive's
// root ("C:\"), a share's ("\\server\share") or their extended forms.
std::optional<std::wstring> ParentFolder(std::wstring_view folder);

// How many levels of `folder`, from it upwards, do not exist yet: what
// creating it makes. 0 when it exists.
unsigned MissingFolderLevels(std::wstring_view folder, const std::function<bool(const std::wstring&)>& folderExists);

// What the uninstall entry records after an install run that created `made`
// levels: a run over the same folder as an earlier install (an update, a
// repair) found the folder there and never lowers what the first recorded.
unsigned RecordedFolderLevels(unsigned made, std::optional<unsigned> earlier, bool sameFolder);

}  // namespace vx
