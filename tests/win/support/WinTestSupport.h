#pragma once
// What the Windows tests need to drive the real setup program: packages made
// from the stand-in programs, runs of the setup program with a driver that
// answers its message boxes, and read-back of files, links and the registry.
#include <windows.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/package/PackageWriter.h"

namespace vx::test {

namespace fs = std::filesystem;

// dist/ and the stand-in variants, as the build passes them in.
fs::path DistPath(const std::wstring& relative = L"");
fs::path VariantPath(const std::wstring& relative);

// A UTF-16 text in code page 936 bytes (package names and tags).
std::string Cp936(const std::wstring& text);

// Package inputs.
inline constexpr std::uint32_t kTestStamp = 1098155752;  // 2012-11-20 16:55:16
PackageInput FileEntry(const std::string& name, const fs::path& source, std::uint32_t stamp = kTestStamp);
PackageInput BytesEntry(const std::string& name, std::string bytes, std::uint32_t stamp = kTestStamp);
// The product's four programs from dist/product plus data files: a
// sub-folder, an empty file, a config.ini and a Chinese name.
std::vector<PackageInput> ProductFiles();

// Writes dist/Install.exe followed by a package to `setup`.
void MakeSetup(const fs::path& setup, const std::vector<PackageInput>& files, const PackageOptions& options);
// Helper for damaging: the whole file as bytes, and back.
std::string ReadBytes(const fs::path& file);
void WriteBytes(const fs::path& file, const std::string& bytes);

struct Dialog {
    std::wstring caption;
    std::wstring text;
};

struct RunResult {
    DWORD exitCode = STILL_ACTIVE;
    bool timedOut = false;
    std::vector<Dialog> dialogs;  // message boxes seen, in order; each answered with OK
    bool mainWindowShown = false;  // a visible top-level window other than a message box
};

struct RunOptions {
    DWORD timeoutMs = 90000;
    // Called while the program runs, with its main window once it is visible;
    // return true once done with it.
    std::function<bool(HWND)> onMainWindow;
};

RunResult RunSetup(const fs::path& setup, const RunOptions& options = {});

// The default install folder and its files.
fs::path InstallFolder();
std::optional<std::wstring> ReadHklm32(const std::wstring& key, const std::wstring& value);
void WriteHklm32(const std::wstring& key, const std::wstring& value, const std::wstring& data);

struct LinkInfo {
    std::wstring target;
    std::wstring workingDirectory;
};
std::optional<LinkInfo> ReadLink(const fs::path& link);
fs::path SpecialFolder(int csidl);

// The stand-ins' launch log: one line per start ("path|arguments|folder").
fs::path LaunchLog();
std::vector<std::wstring> LaunchLines(std::size_t atLeast = 0, DWORD waitMs = 15000);

// A file's last-write time in UTC as "YYYY-MM-DD HH:MM:SS".
std::string LastWriteTimeUtc(const fs::path& file);

// A process started and kept, ended when the object goes.
class ChildProcess {
public:
    ChildProcess(const fs::path& program, const std::wstring& arguments = L"");
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    HANDLE Handle() const { return info_.hProcess; }
    DWORD Id() const { return info_.dwProcessId; }
    // True when the process ended within the time.
    bool WaitForEnd(DWORD ms) const { return WaitForSingleObject(info_.hProcess, ms) == WAIT_OBJECT_0; }

private:
    PROCESS_INFORMATION info_{};
};

}  // namespace vx::test
