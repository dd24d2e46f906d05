#pragma once
// The install log's file: written through at once, readable by others while
// the run goes on, and never shared for writing (a second copy of the setup
// program cannot overwrite the log of the first).
#include <string>
#include <string_view>

#include "platform/win/Handles.h"

namespace vx::win {

class LogFile {
public:
    // Creates or replaces the file, with any missing folders. Check IsOpen().
    explicit LogFile(const std::wstring& path);
    bool IsOpen() const { return static_cast<bool>(file_); }
    // A write that fails or falls short marks the log broken; nothing after
    // it is written, so the file never has a gap in the middle.
    void Append(std::string_view utf8);
    bool Broken() const { return broken_; }

private:
    UniqueHandle file_;
    bool broken_ = false;
};

// The local time as the install log shows it: "2026-12-16 18:10:01.234".
std::string LocalTimeText();

}  // namespace vx::win
