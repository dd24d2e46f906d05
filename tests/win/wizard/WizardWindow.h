#pragma once
// The wizard window as a person sees it: where its controls are, which page
// it shows (told from the page pictures), and the steps a person takes.
#include <optional>
#include <ostream>
#include <string>

#include "WinTestSupport.h"

namespace wizard {

using vx::test::fs::path;

// A control's place on its page (left, top, width, height).
struct Place {
    int left, top, width, height;
};

inline constexpr Place kMainButton{171, 298, 251, 69};  // install, cancel or start, by page
inline constexpr Place kCustomButton{428, 164, 101, 29};
inline constexpr Place kBrowseButton{462, 162, 101, 29};
inline constexpr Place kPathEdit{128, 163, 325, 25};
inline constexpr Place kDesktopBox{125, 201, 208, 24};
inline constexpr Place kQuickLaunchBox{125, 225, 200, 24};
inline constexpr Place kAutoStartBox{125, 248, 208, 24};
inline constexpr Place kCloseButton{556, 0, 40, 19};

// For test names: no byte dumps.
inline void PrintTo(const Place& place, std::ostream* out) { *out << place.left << "," << place.top; }

// Pages sit 2 pixels left of the window's client area.
POINT ToClient(int pageX, int pageY);
POINT Centre(const Place& place);      // in client coordinates
POINT CheckMark(const Place& box);     // the box picture of a check box

// Moves there (through a neighbouring point), presses and releases.
void Click(HWND window, POINT client);
void Click(HWND window, const Place& place);
// Only queues the click (for a program stopped in the debugger).
void QueueClick(HWND window, const Place& place);

enum class Page { Welcome, Options, Progress, Finish, Unknown };
const char* PageName(Page page);
inline void PrintTo(Page page, std::ostream* out) { *out << PageName(page); }
// The page whose picture the window shows, told from background points no
// control covers.
Page ShownPage(HWND window);
bool WaitForPage(HWND window, Page page, DWORD timeoutMs = 30000);
// Waits until the program has taken everything queued for the window and
// neither it nor a child of it has anything left to paint: the screen shows
// what the program means it to show now.
bool WaitUntilPainted(HWND window, DWORD timeoutMs = 30000);
// The window's top rows (where a tab strip would be) show `page`'s picture.
bool TopRowsShowPicture(HWND window, Page page);

// The EDIT window inside the path box, and its text.
HWND PathEditWindow(HWND window);
std::wstring PathText(HWND window);
// Clicks into the path box, clears it and types `text`.
void TypePath(HWND window, const std::wstring& text);

// The program's open dialog (class #32770), waiting for it.
HWND WaitForDialog(HWND window, DWORD timeoutMs = 30000);
// Waits for a message box, records it and answers it with OK.
std::optional<vx::test::Dialog> AnswerMessageBox(HWND window, DWORD timeoutMs = 30000);

// The window's client area as a PNG file in the screenshot folder.
void SaveScreenshot(HWND window, const std::wstring& name);

}  // namespace wizard

namespace wizard {

using vx::test::kSetup;

// A wizard package (no unattended marker) of `files` at kSetup.
void MakeWizardSetup(const std::vector<vx::PackageInput>& files);
// Runs kSetup and plays `script` once on its window; message boxes the
// script leaves open are answered with OK.
vx::test::RunResult RunWizard(const std::function<void(HWND)>& script, vx::test::RunOptions options = {});

}  // namespace wizard
