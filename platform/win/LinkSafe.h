#pragma once
// Deleting, moving, writing and listing below a trusted folder (the install
// folder) without ever passing through a link that the program did not make
// (a junction, a symbolic link, a mount point). Every part from the trusted
// folder down is opened without following a link, checked on its handle and
// held open while the call acts, not shared for deleting: on Windows it
// cannot be renamed away and replaced by a link meanwhile. The last part is
// checked on the very handle that deletes it.
//
// A part counts as a link when its handle is a name-surrogate reparse point
// (Windows), or when the system's own path of what the handle reached is not
// the parent's path plus the part's name (Wine follows links even when told
// not to). A link is removed as a link only where the handle is the link
// itself; otherwise it is left alone. Either way its target is never touched.
//
// Paths are full wide paths (the extended form); a path not below `top` is
// checked from its own folder down.
#include <windows.h>

#include <string>
#include <vector>

#include "platform/win/Handles.h"

namespace vx::win {

enum class PartKind { Missing, File, Folder, Link, Failed };

// The folders from `top` down to `folder`, each checked and held open while
// this lives. `top` itself is trusted as named (links above it and at it are
// the player's own choice of folder).
class HeldFolders {
public:
    // With `create`, missing folders are made, each checked once made; a
    // link where a folder must be is removed as a link where it can be.
    HeldFolders(const std::wstring& top, const std::wstring& folder, bool create = false);
    // Folder when every part is a real folder; otherwise what stopped the
    // walk, at Stop().
    PartKind Kind() const { return kind_; }
    const std::wstring& Stop() const { return stop_; }
    DWORD Error() const { return error_; }
    // The system's own path of the innermost folder held.
    const std::wstring& FinalPath() const { return final_; }
    // Links removed on the way (with `create`).
    const std::vector<std::wstring>& LinksRemoved() const { return linksRemoved_; }

private:
    std::vector<UniqueHandle> held_;
    std::wstring final_, stop_;
    PartKind kind_ = PartKind::Failed;
    DWORD error_ = 0;
    std::vector<std::wstring> linksRemoved_;
};

// What one call below the trusted folder found and did.
struct LinkSafeResult {
    enum Outcome {
        Done,         // removed, made or moved
        Missing,      // nothing there: nothing to do
        LinkRemoved,  // a link stood at `link` (the path or a folder above it): the link went, its target stayed
        LinkLeft,     // a link stood at `link`: left alone, and nothing passed through it
        Failed,       // `error` says why
    } outcome = Failed;
    DWORD error = 0;
    std::wstring link;
    bool FoundLink() const { return outcome == LinkRemoved || outcome == LinkLeft; }
};

// Deletes a file (a read-only one too) through the handle that was checked.
LinkSafeResult RemoveFileBelow(const std::wstring& top, const std::wstring& path);
// Removes a folder when it is empty (error ERROR_DIR_NOT_EMPTY otherwise).
LinkSafeResult RemoveFolderBelow(const std::wstring& top, const std::wstring& path);
// Makes the folder and every missing one above it up to `top`.
LinkSafeResult MakeFoldersBelow(const std::wstring& top, const std::wstring& folder);
// Renames `from` to `to` (both below `top`, on one volume) with MoveFileExW's
// `flags`, the folders above both held. A link at `to` is replaced as a
// link, never written through (LinkRemoved, `link` = `to`); one at `from`
// is not moved.
LinkSafeResult MoveBelow(const std::wstring& top, const std::wstring& from, const std::wstring& to, DWORD flags);

// Everything below a folder, listed without passing through a link: files,
// folders (every folder after the folders inside it) and the links met
// (neither followed nor listed inside).
struct TreeListing {
    std::vector<std::wstring> files, folders, links;
};
TreeListing ListTreeBelow(const std::wstring& top, const std::wstring& folder);

// Creates a new file for writing below `top` (exclusive while open). What
// stands at the name is removed first (a link as a link); one that cannot be
// is an error. Returns the handle, or none with the error and `result` set.
UniqueHandle CreateFileBelow(const std::wstring& top, const std::wstring& path, LinkSafeResult& result);

}  // namespace vx::win
