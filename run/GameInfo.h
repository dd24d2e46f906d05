#pragma once
#include <string>

// The package's install-mode marker and channel tags (code page 936 texts).
struct TGameZQInfo {
    std::string AZFS;      // the mode marker, all 10 characters, or empty
    std::string AreaID;    // tag "t01:" or the file-name fallback
    std::string ggtdAddr;  // tag "t02:"
    std::string gameID;    // tag "t03:" or the file-name fallback
};

// The marker that asks for an install without the wizard window.
inline constexpr char kUnattendedMarker[] = "YXZQAZFS:2";
