#pragma once
// File-system helpers on code page 936 paths.
#include <cstdint>
#include <string>

namespace vx::win {

bool FileExists(const std::string& path);       // a folder of that name does not count
bool DirectoryExists(const std::string& path);
bool FileExistsWide(const std::wstring& path);  // any length; a folder does not count
// Creates the folder and every missing parent; true when it exists afterwards.
// An empty name is an error (false).
// Paths of any length (extended form); levels are created one after another.
bool ForceDirectories(const std::string& path);
bool ForceDirectoriesWide(const std::wstring& path);
// The folder part of a path including its trailing "\" ("" when it has none).
std::string ExtractFilePath(const std::string& path);
std::string ExtractFileName(const std::string& path);
// The running program's own path.
std::string ExeName();

}  // namespace vx::win
