#pragma once
// Paths of the system compared as Windows compares them: made full first
// ("/", "." and ".." resolved, any length), then without regard to case.
#include <string>

namespace vx::win {

bool SamePath(const std::wstring& a, const std::wstring& b);

// True when `path` names something inside `folder` (at any depth), not the
// folder itself nor a folder that only starts with the same letters.
bool IsInsideFolder(const std::wstring& path, const std::wstring& folder);

}  // namespace vx::win
