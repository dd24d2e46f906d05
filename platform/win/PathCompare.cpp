#include "platform/win/PathCompare.h"

#include <windows.h>

#include "platform/win/LongPath.h"

namespace vx::win {

namespace {

// The full extended form without a trailing "\"; its long form where the
// file still exists, so that an 8.3 name compares equal to its long name.
// Only a path with a "~" can hold an 8.3 name: others are never looked up
// (a link to a share that is gone would wait for the network).
std::wstring Normalised(const std::wstring& path) {
    std::wstring full = ExtendedPath(path);
    if (full.find(L'~') != std::wstring::npos) {
        std::wstring longForm(full.size() + MAX_PATH, L'\0');
        const DWORD length = GetLongPathNameW(full.c_str(), longForm.data(), static_cast<DWORD>(longForm.size()));
        if (length > 0 && length < longForm.size()) full.assign(longForm.c_str(), length);
    }
    while (!full.empty() && full.back() == L'\\') full.pop_back();
    return full;
}

bool EqualIgnoringCase(const wchar_t* a, std::size_t aLength, const wchar_t* b, std::size_t bLength) {
    return CompareStringOrdinal(a, static_cast<int>(aLength), b, static_cast<int>(bLength), TRUE) == CSTR_EQUAL;
}

}  // namespace

bool SamePath(const std::wstring& a, const std::wstring& b) {
    if (a.empty() || b.empty()) return false;
    const std::wstring left = Normalised(a), right = Normalised(b);
    return EqualIgnoringCase(left.data(), left.size(), right.data(), right.size());
}

bool IsInsideFolder(const std::wstring& path, const std::wstring& folder) {
    if (path.empty() || folder.empty()) return false;
    const std::wstring inner = Normalised(path), outer = Normalised(folder);
    return inner.size() > outer.size() + 1 && inner[outer.size()] == L'\\' &&
           EqualIgnoringCase(inner.data(), outer.size(), outer.data(), outer.size());
}

}  // namespace vx::win
