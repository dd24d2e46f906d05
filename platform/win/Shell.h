#pragma once
// Program starts, shell requests, shell links and special folders, on code
// page 936 texts. A missing optional argument is passed as a null pointer,
// an empty text as "".
#include <windows.h>

#include <optional>
#include <stdexcept>
#include <string>

namespace vx::win {

// 0 when the shell carried out the request, else the system's error code.
// The shell shows no error box of its own (the caller logs the failure).
DWORD ShellExecuteCp936(HWND owner, const std::string& verb, const std::string& file,
                        const std::optional<std::string>& parameters, const std::optional<std::string>& directory,
                        int showCommand);
DWORD ShellExecuteWide(HWND owner, const std::wstring& verb, const std::wstring& file,
                       const std::optional<std::wstring>& parameters, const std::optional<std::wstring>& directory,
                       int showCommand);

// Text for the debugger output.
void OutputDebugCp936(const std::string& text);

// A shell link object with its target and working folder set. Creating the
// object or getting its interfaces throws; setting and saving never do.
class ShellLinkFile {
public:
    ShellLinkFile(const std::string& target, const std::string& workingDirectory);
    ~ShellLinkFile();
    ShellLinkFile(const ShellLinkFile&) = delete;
    ShellLinkFile& operator=(const ShellLinkFile&) = delete;
    // Writes the link file; false when it could not be saved, or when the
    // target is one a link cannot hold (260 characters or more).
    bool Save(const std::string& linkPath);
    bool HasTarget() const { return targetSet_; }
    bool Save(const std::wstring& linkPath);

private:
    struct Interfaces;
    Interfaces* interfaces_;
    bool targetSet_ = false;
};

// The file a shell link points at; none when the file is no link the shell
// can read, or the link has no file target.
std::optional<std::wstring> ShellLinkTarget(const std::wstring& linkPath);

// The path of a special folder (CSIDL_DESKTOPDIRECTORY, CSIDL_APPDATA ...),
// without a trailing "\"; none when the look-up fails.
std::optional<std::string> SpecialFolderPath(int csidl);

// The same, wide: the folders of a user named "Björn Søren" are not in code
// page 936, and their links must still be made.
std::optional<std::wstring> SpecialFolderPathWide(int csidl);

// A value of HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\Shell
// Folders ("Programs" ...); none when it is missing or empty.
std::optional<std::wstring> ShellFolderValue(const wchar_t* name);

// The major version Windows reports to this program.
unsigned WindowsMajorVersion();

bool DeleteFileCp936(const std::string& path);
bool DeleteFileWide(const std::wstring& path);

}  // namespace vx::win
