#pragma once
// What the Windows tests need to drive the real setup program: packages made
// from the stand-in programs, runs of the setup program with a driver that
// answers its message boxes, and read-back of files, links and the registry.
#include <windows.h>

#include <algorithm>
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

// A package input's bytes, and the Install.log an install of `files` writes.
std::string ContentOf(const PackageInput& input);
std::string ExpectedLog(const std::vector<PackageInput>& files);

// Writes dist/Install.exe (or another bare setup program) followed by a
// package to `setup`.
void MakeSetup(const fs::path& setup, const std::vector<PackageInput>& files, const PackageOptions& options);
void MakeSetup(const fs::path& setup, const std::vector<PackageInput>& files, const PackageOptions& options,
               const fs::path& stub);
// Helper for damaging: the whole file as bytes, and back.
std::string ReadBytes(const fs::path& file);
void WriteBytes(const fs::path& file, const std::string& bytes);
// Damage to a setup made by MakeSetup from the bare setup program: only two
// thirds of its package arrived (a truncated download); or 1,000 bytes in the
// middle of the package are changed, where its compressed payload lies (the
// manifest before it and the fields after it are a few hundred bytes), so
// that only inflating finds the damage.
void TruncatePackage(const fs::path& setup);
void CorruptStream(const fs::path& setup);

struct Dialog {
    std::wstring caption;
    std::wstring text;
};

struct RunResult {
    DWORD exitCode = STILL_ACTIVE;
    bool timedOut = false;
    std::vector<Dialog> dialogs;  // message boxes seen, in order; each answered with OK
    // A form of the program was shown (it tells its debugger, the test, each
    // time), or a visible top-level window other than a message box was seen.
    bool mainWindowShown = false;
};

struct RunOptions {
    DWORD timeoutMs = 240000;  // under the tests' own limit (300 s)
    // Appended to the command line after the program's quoted path.
    std::wstring arguments;
    // The working folder the program starts in; empty: the program's own.
    fs::path workingFolder;
    // Called while the program runs, with its main window once it is visible;
    // return true once done with it.
    std::function<bool(HWND)> onMainWindow;
    // Called once for each new dialog (class #32770) of the program; return
    // true when the test has dealt with it. Otherwise (and without a hook) the
    // dialog is answered with OK. Every dialog is recorded either way.
    std::function<bool(HWND dialog, const Dialog& seen)> onDialog;
    // The program always runs with the test as its debugger; when set, this
    // is called at each of its developer notes (vx::win::DebugNote) while the
    // program stands still there, with its main window (null before one is
    // visible). Input queued here is taken at the program's next pump.
    std::function<void(const std::wstring& note, HWND mainWindow)> onDebugNote;
    // When set, the program runs with the test as its debugger and is ended
    // from outside (TerminateProcess, exit code kEndedFromOutside) at the
    // first note for which this returns true, while it stands still there:
    // as the task manager or a power cut ends it, at an exact point.
    std::function<bool(const std::wstring& note)> endAtNote;
};
inline constexpr DWORD kEndedFromOutside = 0xDEAD;

RunResult RunSetup(const fs::path& setup, const RunOptions& options = {});
// Bytes that do not compress (a seeded generator), so that a package's
// stream is as long as its payload.
inline std::string IncompressibleBytes(std::size_t size, std::uint32_t seed) {
    std::string bytes(size, '\0');
    for (auto& byte : bytes) {
        seed = seed * 1664525u + 1013904223u;
        byte = static_cast<char>(seed >> 24);
    }
    return bytes;
}

std::wstring ReadUtf8(const fs::path& file);

// The lines of a setup log without their time column.
inline std::vector<std::wstring> LogEventsOf(const fs::path& log) {
    const std::wstring text = ReadUtf8(log);
    std::vector<std::wstring> events;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find(L"\r\n", start)) != std::wstring::npos; start = end + 2) {
        const std::wstring line = text.substr(start, end - start);
        const std::size_t bar = line.find(L" | ");
        events.push_back(bar == std::wstring::npos ? line : line.substr(bar + 3));
    }
    return events;
}

inline bool HasEventStarting(const std::vector<std::wstring>& events, const std::wstring& start) {
    return std::any_of(events.begin(), events.end(), [&](const std::wstring& e) { return e.rfind(start, 0) == 0; });
}

// The events one to a line, for a failure message.
inline std::wstring Joined(const std::vector<std::wstring>& events) {
    std::wstring all;
    for (const auto& event : events) all += event + L"\n";
    return all;
}

// Where the tests put the setup they run, as a player's download lands.
inline const fs::path kSetup = L"C:\\Downloads\\Setup.exe";

// The default install folder and its files.
fs::path InstallFolder();
// A package name (code page 936) below the default install folder.
fs::path Installed(const std::string& cp936Name);
// A value of an INI file in code page 936, "<none>" when absent.
std::string ReadIni(const fs::path& file, const wchar_t* section, const wchar_t* key);
std::optional<std::wstring> ReadHklm32(const std::wstring& key, const std::wstring& value);
void WriteHklm32(const std::wstring& key, const std::wstring& value, const std::wstring& data);
// The 64-bit view, which the setup program neither reads nor writes.
std::optional<std::wstring> ReadHklm64(const std::wstring& key, const std::wstring& value);
void WriteHklm64(const std::wstring& key, const std::wstring& value, const std::wstring& data);
bool Hklm64KeyExists(const std::wstring& key);

struct LinkInfo {
    std::wstring target;
    std::wstring workingDirectory;
};
std::optional<LinkInfo> ReadLink(const fs::path& link);
// Writes a shell link to `target` (which need not exist), as a player's own
// link or another program's would be; true when it was saved.
bool WriteLink(const fs::path& link, const fs::path& target);
fs::path SpecialFolder(int csidl);

// Waits (up to 60 s) until no program runs in this prefix but the test and
// Wine's own: the setup program and everything it started have ended.
bool WaitForStartedProgramsToEnd();

// The stand-ins' launch log: one line per start ("path|arguments|folder|show",
// show being "hidden", "normal", "default" or the number of the show state).
fs::path LaunchLog();
// Every start, read once the setup program and every program it started
// have ended (after RunSetup): no more can come, the list is complete. Throws
// when they have not ended within the wait.
std::vector<std::wstring> LaunchLines();
// The starts so far, once there are at least `count` (while programs run).
std::vector<std::wstring> WaitForLaunchLines(std::size_t count, DWORD timeoutMs = 30000);

// A UTF-8 file (the install log, the launch log) as text; a byte-order mark
// is kept as U+FEFF.
std::wstring ReadUtf8(const fs::path& file);
// Whether a process with this image name ("VazErevor.exe") is running.
bool ProcessRunning(const std::wstring& imageName);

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

// Window texts and classes, and the first descendant of a class.
std::wstring WindowText(HWND window);
std::wstring ClassName(HWND window);
HWND FindDescendant(HWND parent, const std::wstring& className);
// The visible dialogs (class #32770) of a process.
std::vector<HWND> ProcessDialogs(DWORD processId);

// Waits (up to 30 s) until the window's thread has come back to its message
// loop: a round trip through its queue. Input queued before may still wait
// there (the thread takes sent messages first).
void RoundTrip(HWND window);

// Waits until `done` holds, checking every 50 ms; false on timeout.
bool WaitUntil(const std::function<bool()>& done, DWORD timeoutMs = 30000);

// Real input, as a person gives it: the cursor goes to a neighbouring point
// first, then onto the target (client coordinates of `window`). Each step
// waits until the receiving program is back at its message loop; what the
// input did is for the caller to wait for (WaitUntil).
void MoveMouse(HWND window, int x, int y);
// The cursor to a screen point at once; the next button event is given there.
void MoveCursorTo(POINT screen);
void MouseDown();
void MouseUp();
void ClickAt(HWND window, int x, int y);
// The same click only queued, not waiting for the window's program at all
// (for a program that stands still in the debugger).
void QueueClickAt(HWND window, int x, int y);
void PressKey(WORD virtualKey);
// The same key press only queued for the active window's program.
void QueueKeyPress(WORD virtualKey);
void PressKeyWith(WORD modifier, WORD virtualKey);  // e.g. VK_CONTROL + 'A'
void TypeText(const std::wstring& text);  // unicode key events

// Pixels as 0x00RRGGBB, row by row from the top.
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> rgb;
    std::vector<std::uint8_t> alpha;  // of a decoded picture (255: opaque); empty for the screen
    std::uint32_t At(int x, int y) const { return rgb[static_cast<std::size_t>(y) * width + x]; }
    bool Opaque(int x, int y) const { return alpha.empty() || alpha[static_cast<std::size_t>(y) * width + x] == 255; }
};
// What the screen shows in a rectangle (screen coordinates), or in the
// window's client area: other windows, the desktop and regions included.
Pixels CaptureScreen(const RECT& area);
Pixels CaptureClient(HWND window);
// A PNG file decoded (pixels blended over black), and one written.
Pixels LoadPng(const fs::path& file);
void SavePng(const Pixels& pixels, const fs::path& file);
bool Near(std::uint32_t a, std::uint32_t b, int tolerance);

}  // namespace vx::test
