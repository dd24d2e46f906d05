#pragma once
// The wizard window as a person sees it: where its controls are, which page
// it shows (told from the page pictures), and the steps a person takes.
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "WinTestSupport.h"

namespace wizard {

using vx::test::fs::path;

// A control's place on its page (left, top, width, height).
struct Place {
    int left, top, width, height;
};

// The place the artwork's design table gives a control (LAYOUT in
// resources/art/render.py, which draws every picture for these places): the
// test's own source of where the wizard must put it. `index` picks one of a
// list of places ("check_boxes").
Place DesignPlace(const std::string& name, std::size_t index = 0);

// A button, which a person finds by what it shows: the art's names of its
// pictures without state and scale ("btn_install"). Clicks aim at where one
// of them is drawn; the design place serves what must not hang on the
// drawing (the uncovered background, focus marks).
struct Button : Place {
    std::vector<std::wstring> looks;
};

// Install, cancel or start by page; on the uninstall form uninstall or done.
inline const Button kMainButton{DesignPlace("main_button"),
                                {L"btn_install", L"btn_cancel", L"btn_start", L"btn_uninstall", L"btn_done"}};
inline const Button kCustomButton{DesignPlace("custom_button"), {L"btn_custom"}};
inline const Button kBrowseButton{DesignPlace("browse_button"), {L"btn_browse"}};
inline const Place kPathEdit = DesignPlace("path_edit");
inline const Place kDesktopBox = DesignPlace("check_boxes", 0);
inline const Place kQuickLaunchBox = DesignPlace("check_boxes", 1);
inline const Place kAutoStartBox = DesignPlace("check_boxes", 2);
inline const Button kCloseButton{DesignPlace("close_button"), {L"btn_close"}};
inline const Place kWelcomeLabel = DesignPlace("welcome_label");
inline const Place kProgressBar = DesignPlace("progress_bar");

// For test names: no byte dumps.
inline void PrintTo(const Place& place, std::ostream* out) { *out << place.left << "," << place.top; }

// Pages sit 2 pixels left of the window's client area.
POINT ToClient(int pageX, int pageY);
POINT Centre(const Place& place);      // in client coordinates
POINT CheckMark(const Place& box);     // the box picture of a check box

// Where one of the button's pictures is drawn in the client area, the part
// inside it (the close button reaches past the right edge); waits for it to
// be drawn.
std::optional<RECT> DrawnButton(HWND window, const Button& button, DWORD timeoutMs = 30000);

// Moves there (through a neighbouring point), presses and releases.
void Click(HWND window, POINT client);
void Click(HWND window, const Place& place);
// At the centre of the button's drawn picture; a failure when none is drawn.
void Click(HWND window, const Button& button);
// Only queues the click (for a program stopped in the debugger).
void QueueClick(HWND window, const Place& place);
void QueueClick(HWND window, const Button& button);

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
