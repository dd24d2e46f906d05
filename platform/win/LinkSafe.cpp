#include "platform/win/LinkSafe.h"

#include "platform/win/Files.h"

namespace vx::win {

namespace {

// Held parts are not shared for deleting: no one renames them away meanwhile.
constexpr DWORD kHoldShare = FILE_SHARE_READ | FILE_SHARE_WRITE;
constexpr DWORD kActShare = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
constexpr DWORD kOpenFlags = FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT;

bool IsMissing(DWORD error) { return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND; }

bool SameText(const std::wstring& a, const std::wstring& b) {
    return CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()), TRUE) ==
           CSTR_EQUAL;
}

// A drive's root keeps its "\\" ("C:" alone names the volume, not its root).
std::wstring Trimmed(std::wstring path) {
    while (path.size() > 3 && path.back() == L'\\' && path[path.size() - 2] != L':') path.pop_back();
    return path;
}

std::wstring ParentOf(const std::wstring& path) {
    const std::size_t slash = path.find_last_of(L'\\');
    if (slash == std::wstring::npos) return {};
    return path.substr(0, slash > 0 && path[slash - 1] == L':' ? slash + 1 : slash);
}

std::wstring Joined(const std::wstring& folder, const std::wstring& name) {
    return !folder.empty() && folder.back() == L'\\' ? folder + name : folder + L"\\" + name;
}

std::wstring NameOf(const std::wstring& path) { return path.substr(path.find_last_of(L'\\') + 1); }

// True when `path` lies strictly inside `folder`.
bool IsBelow(const std::wstring& path, const std::wstring& folder) {
    const std::wstring inside = Joined(folder, L"");
    return path.size() > inside.size() && SameText(path.substr(0, inside.size()), inside);
}

// The system's own path of what a handle reached; empty when it cannot tell.
std::wstring FinalPathOf(HANDLE handle) {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetFinalPathNameByHandleW(handle, path.data(), static_cast<DWORD>(path.size()),
                                                       FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (length == 0) return {};
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(length + 1);
    }
}

// One part opened by name without following a link, and what its handle is.
struct Part {
    UniqueHandle handle;
    PartKind kind = PartKind::Failed;
    DWORD error = 0;
    std::wstring finalPath;
    bool handleIsLink = false;  // the handle is the link itself (it can go as a link)
};

// `parentFinal` empty: the part is trusted as named (the top), links followed.
Part OpenPart(const std::wstring& path, const std::wstring& parentFinal, DWORD access, DWORD share) {
    Part part;
    const DWORD flags = parentFinal.empty() ? FILE_FLAG_BACKUP_SEMANTICS : kOpenFlags;
    part.handle = UniqueHandle(CreateFileW(path.c_str(), access, share, nullptr, OPEN_EXISTING, flags, nullptr));
    if (!part.handle) {
        part.error = GetLastError();
        part.kind = IsMissing(part.error) ? PartKind::Missing : PartKind::Failed;
        return part;
    }
    FILE_ATTRIBUTE_TAG_INFO tag{};
    if (!GetFileInformationByHandleEx(part.handle.get(), FileAttributeTagInfo, &tag, sizeof tag)) {
        part.error = GetLastError();
        return part;
    }
    part.finalPath = FinalPathOf(part.handle.get());
    // Only name surrogates lead elsewhere; other reparse points (a cloud
    // placeholder, a deduplicated file) are the file itself.
    part.handleIsLink = (tag.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) && IsReparseTagNameSurrogate(tag.ReparseTag);
    // Where the system cannot tell a handle's path, the attribute decides.
    const bool elsewhere = !parentFinal.empty() && !part.finalPath.empty() &&
                           !SameText(part.finalPath, Joined(parentFinal, NameOf(path)));
    if (part.handleIsLink || elsewhere) part.kind = PartKind::Link;
    else part.kind = (tag.FileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? PartKind::Folder : PartKind::File;
    return part;
}

bool DeleteThrough(HANDLE handle) {
    FILE_DISPOSITION_INFO dispose{TRUE};
    return SetFileInformationByHandle(handle, FileDispositionInfo, &dispose, sizeof dispose) != 0;
}

// Removes the link at `path` as a link, where the system lets the handle be
// the link itself. True when it went.
bool RemoveLinkItself(const std::wstring& path, const std::wstring& parentFinal) {
    const Part link = OpenPart(path, parentFinal, DELETE | FILE_READ_ATTRIBUTES, kActShare);
    return link.kind == PartKind::Link && link.handleIsLink && DeleteThrough(link.handle.get());
}

LinkSafeResult LinkFound(const std::wstring& link, const std::wstring& parentFinal, bool mayRemove = true) {
    LinkSafeResult result;
    result.link = link;
    result.outcome = mayRemove && RemoveLinkItself(link, parentFinal) ? LinkSafeResult::LinkRemoved : LinkSafeResult::LinkLeft;
    return result;
}

LinkSafeResult FromFolders(const HeldFolders& above) {
    LinkSafeResult result;
    result.error = above.Error();
    switch (above.Kind()) {
        case PartKind::Missing: result.outcome = LinkSafeResult::Missing; break;
        case PartKind::Link: return LinkFound(above.Stop(), above.FinalPath());
        case PartKind::File: result.error = ERROR_DIRECTORY; break;
        default: break;
    }
    return result;
}

// The folder a path's checks start from: `top`, or the path's own folder
// when it is not inside `top`.
std::wstring TopFor(const std::wstring& top, const std::wstring& path) {
    const std::wstring trimmed = Trimmed(top);
    return !trimmed.empty() && IsBelow(path, trimmed) ? trimmed : ParentOf(path);
}

}  // namespace

HeldFolders::HeldFolders(const std::wstring& topPath, const std::wstring& folderPath, bool create) {
    const std::wstring folder = Trimmed(folderPath);
    const std::wstring top = IsBelow(folder, Trimmed(topPath)) ? Trimmed(topPath) : folder;
    Part part = OpenPart(top, L"", FILE_READ_ATTRIBUTES, kHoldShare);
    // Above the top nothing is the program's to check.
    if (part.kind == PartKind::Missing && create && ForceDirectoriesWide(top))
        part = OpenPart(top, L"", FILE_READ_ATTRIBUTES, kHoldShare);
    std::wstring at = top;
    for (std::size_t next = top.size();;) {
        if (part.kind != PartKind::Folder) {
            kind_ = part.kind;
            error_ = part.error;
            stop_ = at;
            return;
        }
        final_ = part.finalPath.empty() ? at : part.finalPath;
        held_.push_back(std::move(part.handle));
        if (next >= folder.size()) break;
        next = folder.find(L'\\', next + 1);
        if (next == std::wstring::npos) next = folder.size();
        at = folder.substr(0, next);
        part = OpenPart(at, final_, FILE_READ_ATTRIBUTES, kHoldShare);
        if (create && part.kind == PartKind::Link && RemoveLinkItself(at, final_)) {
            linksRemoved_.push_back(at);
            part = OpenPart(at, final_, FILE_READ_ATTRIBUTES, kHoldShare);
        }
        if (create && part.kind == PartKind::Missing) {
            if (!CreateDirectoryW(at.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) {
                part.error = GetLastError();
                part.kind = PartKind::Failed;
                continue;
            }
            part = OpenPart(at, final_, FILE_READ_ATTRIBUTES, kHoldShare);
        }
    }
    kind_ = PartKind::Folder;
}

namespace {
// Removes the file or the empty folder at `path`, as `kind` says, through
// the handle that was checked; a link there goes as a link or stays.
LinkSafeResult RemoveBelow(const std::wstring& top, const std::wstring& path, PartKind kind) {
    const HeldFolders above(TopFor(top, path), ParentOf(path));
    if (above.Kind() != PartKind::Folder) return FromFolders(above);
    LinkSafeResult result;
    const Part part =
        OpenPart(path, above.FinalPath(), DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES, kActShare);
    if (part.kind == PartKind::Missing) {
        result.outcome = LinkSafeResult::Missing;
        return result;
    }
    if (part.kind == PartKind::Link) {
        result.link = path;
        result.outcome = part.handleIsLink && DeleteThrough(part.handle.get()) ? LinkSafeResult::LinkRemoved
                                                                              : LinkSafeResult::LinkLeft;
        return result;
    }
    if (part.kind != kind) {
        result.error = part.kind == PartKind::Failed ? part.error
                       : kind == PartKind::File      ? ERROR_ACCESS_DENIED
                                                     : ERROR_DIRECTORY;
        return result;
    }
    FILE_BASIC_INFO basic{};
    if (kind == PartKind::File && GetFileInformationByHandleEx(part.handle.get(), FileBasicInfo, &basic, sizeof basic) &&
        (basic.FileAttributes & FILE_ATTRIBUTE_READONLY)) {
        basic.FileAttributes = (basic.FileAttributes & ~FILE_ATTRIBUTE_READONLY) | FILE_ATTRIBUTE_NORMAL;
        SetFileInformationByHandle(part.handle.get(), FileBasicInfo, &basic, sizeof basic);
    }
    if (DeleteThrough(part.handle.get())) result.outcome = LinkSafeResult::Done;
    else result.error = GetLastError();
    return result;
}
}  // namespace

LinkSafeResult RemoveFileBelow(const std::wstring& top, const std::wstring& path) {
    return RemoveBelow(top, path, PartKind::File);
}

LinkSafeResult RemoveFolderBelow(const std::wstring& top, const std::wstring& path) {
    return RemoveBelow(top, Trimmed(path), PartKind::Folder);
}

LinkSafeResult MakeFoldersBelow(const std::wstring& top, const std::wstring& folder) {
    const HeldFolders made(TopFor(top, Trimmed(folder)), folder, true);
    LinkSafeResult result;
    if (made.Kind() == PartKind::Folder) result.outcome = LinkSafeResult::Done;
    else result = FromFolders(made);
    if (made.Kind() == PartKind::Missing) result.outcome = LinkSafeResult::Failed;
    if (result.outcome == LinkSafeResult::Done && !made.LinksRemoved().empty()) {
        result.outcome = LinkSafeResult::LinkRemoved;
        result.link = made.LinksRemoved().front();
    }
    return result;
}

LinkSafeResult MoveBelow(const std::wstring& top, const std::wstring& from, const std::wstring& to, DWORD flags) {
    const HeldFolders source(TopFor(top, from), ParentOf(from));
    if (source.Kind() != PartKind::Folder) return FromFolders(source);
    const HeldFolders target(TopFor(top, to), ParentOf(to));
    if (target.Kind() != PartKind::Folder) return FromFolders(target);
    LinkSafeResult result;
    {
        const Part moved = OpenPart(from, source.FinalPath(), FILE_READ_ATTRIBUTES, kActShare);
        if (moved.kind == PartKind::Link) return LinkFound(from, source.FinalPath(), false);
        if (moved.kind == PartKind::Missing) {
            result.error = ERROR_FILE_NOT_FOUND;
            return result;
        }
    }
    // A rename replaces the name at `to`, a link as a link: nothing is
    // written through it.
    const bool overLink = OpenPart(to, target.FinalPath(), FILE_READ_ATTRIBUTES, kActShare).kind == PartKind::Link;
    if (!MoveFileExW(from.c_str(), to.c_str(), flags)) {
        result.error = GetLastError();
        return result;
    }
    result.outcome = overLink ? LinkSafeResult::LinkRemoved : LinkSafeResult::Done;
    if (overLink) result.link = to;
    return result;
}

TreeListing ListTreeBelow(const std::wstring& topGiven, const std::wstring& folderGiven) {
    TreeListing tree;
    const std::wstring folder = Trimmed(folderGiven);
    const std::wstring top = IsBelow(folder, Trimmed(topGiven)) ? Trimmed(topGiven) : folder;
    // Breadth first through a list, never the stack: a tree of any depth;
    // reversed at the end, every folder comes after those inside it.
    std::vector<std::wstring> found{folder};
    for (std::size_t next = 0; next < found.size(); ++next) {
        const std::wstring current = found[next];
        const HeldFolders held(top, current);
        if (held.Kind() != PartKind::Folder) {
            if (held.Kind() == PartKind::Link && next == 0) tree.links.push_back(held.Stop());
            continue;  // a link put there meanwhile: not listed through
        }
        WIN32_FIND_DATAW entry{};
        const UniqueFindHandle search(FindFirstFileW((current + L"\\*").c_str(), &entry));
        if (!search) continue;
        do {
            const std::wstring name = entry.cFileName;
            if (name == L"." || name == L"..") continue;
            const std::wstring path = current + L"\\" + name;
            if (entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) tree.links.push_back(path);
            else if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) found.push_back(path);
            else tree.files.push_back(path);
        } while (FindNextFileW(search.get(), &entry));
    }
    tree.folders.assign(found.rbegin(), found.rend() - 1);  // without `folder` itself
    return tree;
}

UniqueHandle CreateFileBelow(const std::wstring& top, const std::wstring& path, LinkSafeResult& result) {
    result = {};
    const HeldFolders above(TopFor(top, path), ParentOf(path));
    if (above.Kind() != PartKind::Folder) {
        result = FromFolders(above);
        if (result.outcome == LinkSafeResult::Missing) result.outcome = LinkSafeResult::Failed;
        if (result.FoundLink()) result.error = ERROR_ACCESS_DENIED;
        return {};
    }
    // A new name never leads anywhere else. What stands there goes first, by
    // its checked handle: a link as a link, a file as a name (a hard link's
    // other names keep their bytes).
    for (int attempt = 0; attempt < 3; ++attempt) {
        UniqueHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (file) {
            if (result.outcome != LinkSafeResult::LinkRemoved) result.outcome = LinkSafeResult::Done;
            return file;
        }
        result.error = GetLastError();
        if (result.error != ERROR_FILE_EXISTS && result.error != ERROR_ALREADY_EXISTS) break;
        const Part there = OpenPart(path, above.FinalPath(), DELETE | FILE_READ_ATTRIBUTES, kActShare);
        if (there.kind == PartKind::Missing) continue;
        if (there.kind == PartKind::Failed) {
            result.error = there.error;
            break;
        }
        if (there.kind == PartKind::Link) {
            result.link = path;
            if (!there.handleIsLink || !DeleteThrough(there.handle.get())) {
                result.outcome = LinkSafeResult::LinkLeft;
                result.error = ERROR_ACCESS_DENIED;
                return {};
            }
            result.outcome = LinkSafeResult::LinkRemoved;
            continue;
        }
        FILE_BASIC_INFO basic{};
        // Windows refuses to replace a read-only file; Wine run by root would
        // replace it: refuse it here so that it never is.
        if (there.kind == PartKind::Folder ||
            (GetFileInformationByHandleEx(there.handle.get(), FileBasicInfo, &basic, sizeof basic) &&
             (basic.FileAttributes & FILE_ATTRIBUTE_READONLY))) {
            result.error = ERROR_ACCESS_DENIED;
            break;
        }
        if (!DeleteThrough(there.handle.get())) {
            result.error = GetLastError();
            break;
        }
    }
    if (result.outcome != LinkSafeResult::LinkLeft) result.outcome = LinkSafeResult::Failed;
    return {};
}

}  // namespace vx::win
