// The wizard driven by the keyboard alone, with real key presses: the main
// button has the focus when a page shows, Tab walks the page in reading
// order, Enter and Space press, Esc closes; the focus mark shows only once
// the keyboard is used.
#include <shlobj.h>

#include <algorithm>

#include <gtest/gtest.h>

#include "WizardWindow.h"

using namespace vx::test;
using namespace wizard;

namespace {

const std::wstring kProductKey = L"SOFTWARE\\ZORozizir";
const std::wstring kRunKey = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr std::uint32_t kSkinBlue = 0x5A91E1;  // the focus mark (0x00RRGGBB)

fs::path DesktopLink() { return SpecialFolder(CSIDL_DESKTOPDIRECTORY) / L"VEvored.lnk"; }
fs::path QuickLaunchFolder() { return SpecialFolder(CSIDL_APPDATA) / L"Microsoft\\Internet Explorer\\Quick Launch"; }

void Tab(int times) {
    for (int i = 0; i < times; ++i) PressKey(VK_TAB);
}

// Whether the focus mark frames `place`: its top edge, a pixel in from the
// corner, in the skin's blue.
bool Marked(HWND window, const Place& place) {
    const Pixels shot = CaptureClient(window);
    const POINT origin = ToClient(place.left, place.top);
    for (int x = 4; x < std::min(place.width - 4, 30); ++x)
        if (!Near(shot.At(origin.x + x, origin.y), kSkinBlue, 8)) return false;
    return true;
}

// The window of the program's thread that has the keyboard focus.
HWND KeyboardWindow(HWND window) {
    GUITHREADINFO info{};
    info.cbSize = sizeof(info);
    return GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info) ? info.hwndFocus : nullptr;
}

// The program's window takes the keys once it is the active window.
void WaitForKeyboard(HWND window) {
    ASSERT_TRUE(WaitForPage(window, Page::Welcome)) << PageName(ShownPage(window));
    ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == window; })) << "the wizard is not the active window";
}

}  // namespace

TEST(WizardKeyboard, EnterOnTheWelcomePageInstallsThenEnterStartsTheProgram) {
    MakeWizardSetup(ProductFiles());
    bool finished = false;
    const RunResult run = RunWizard([&](HWND window) {
        WaitForKeyboard(window);
        // No key pressed yet: no mark, the page looks as the mouse knows it,
        // once the program has painted all it means to show.
        ASSERT_TRUE(WaitUntilPainted(window));
        EXPECT_FALSE(Marked(window, kMainButton));
        PressKey(VK_RETURN);
        finished = WaitForPage(window, Page::Finish, 60000);
        ASSERT_TRUE(finished) << PageName(ShownPage(window));
        ASSERT_TRUE(WaitUntil([&] { return Marked(window, kMainButton); })) << "the start button has no focus mark";
        PressKey(VK_RETURN);
    });
    ASSERT_TRUE(finished);
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, 0u);
    EXPECT_TRUE(run.dialogs.empty());
    // As the mouse's install from the welcome page: default folder, desktop link only.
    EXPECT_EQ(ReadHklm32(kProductKey, L"path"), L"C:\\Program Files\\ZORozizir");
    EXPECT_TRUE(ReadLink(DesktopLink()));
    EXPECT_FALSE(fs::exists(QuickLaunchFolder() / L"VEvored.lnk"));
    EXPECT_EQ(ReadHklm32(kRunKey, L"ZORozizir"), std::nullopt);
    const auto lines = LaunchLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], L"C:\\Program Files\\ZORozizir\\VazErevor.exe||C:\\Program Files\\ZORozizir|normal");
}

TEST(WizardKeyboard, OptionsPageTabSpaceAndEnter) {
    fs::create_directories(QuickLaunchFolder());
    MakeWizardSetup(ProductFiles());
    const RunResult run = RunWizard([&](HWND window) {
        WaitForKeyboard(window);
        // Welcome page in reading order: close, custom, install (focused).
        PressKeyWith(VK_SHIFT, VK_TAB);
        ASSERT_TRUE(WaitUntil([&] { return Marked(window, kCustomButton); }));
        PressKey(VK_RETURN);
        ASSERT_TRUE(WaitForPage(window, Page::Options)) << PageName(ShownPage(window));
        ASSERT_TRUE(WaitUntil([&] { return Marked(window, kMainButton); })) << "install is not focused";
        // Options page: close, path, change path, the three boxes, install.
        Tab(1);
        ASSERT_TRUE(WaitUntil([&] { return Marked(window, kCloseButton); }));
        Tab(1);
        ASSERT_TRUE(WaitUntil([&] { return KeyboardWindow(window) == PathEditWindow(window); }));
        Tab(2);  // the path box's EDIT window hands Tab on; then change path
        ASSERT_TRUE(WaitUntil([&] { return Marked(window, kDesktopBox); })) << "the desktop box is not focused";
        PressKey(VK_SPACE);  // unticks it
        SaveScreenshot(window, L"options-keyboard.png");
        Tab(3);
        ASSERT_TRUE(WaitUntil([&] { return Marked(window, kMainButton); }));
        PressKey(VK_RETURN);
        ASSERT_TRUE(WaitForPage(window, Page::Finish, 60000)) << PageName(ShownPage(window));
        PressKey(VK_ESCAPE);
    });
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, 0u);
    EXPECT_TRUE(run.dialogs.empty());
    // As the same choices made with the mouse: no link at all, no auto-start.
    EXPECT_TRUE(fs::exists(InstallFolder() / L"Install.log"));
    EXPECT_EQ(ReadHklm32(kProductKey, L"path"), L"C:\\Program Files\\ZORozizir");
    EXPECT_FALSE(fs::exists(DesktopLink()));
    EXPECT_FALSE(fs::exists(QuickLaunchFolder() / L"VEvored.lnk"));
    EXPECT_EQ(ReadHklm32(kRunKey, L"ZORozizir"), std::nullopt);
    // Esc on the finish page closed it like its close button: nothing started.
    EXPECT_EQ(LaunchLines().size(), 1u);
}

TEST(WizardKeyboard, EnterInThePathBoxInstallsIntoTheTypedFolder) {
    MakeWizardSetup(ProductFiles());
    const RunResult run = RunWizard([&](HWND window) {
        WaitForKeyboard(window);
        PressKeyWith(VK_SHIFT, VK_TAB);
        PressKey(VK_SPACE);
        ASSERT_TRUE(WaitForPage(window, Page::Options)) << PageName(ShownPage(window));
        Tab(2);  // close, then the path box
        ASSERT_TRUE(WaitUntil([&] { return KeyboardWindow(window) == PathEditWindow(window); }));
        PressKey(VK_END);
        PressKeyWith(VK_SHIFT, VK_HOME);
        TypeText(L"C:\\Games");
        ASSERT_TRUE(WaitUntil([&] { return PathText(window) == L"C:\\Games"; })) << Cp936(PathText(window));
        PressKey(VK_RETURN);
        ASSERT_TRUE(WaitForPage(window, Page::Finish, 60000)) << PageName(ShownPage(window));
        PressKey(VK_ESCAPE);
    });
    EXPECT_EQ(run.exitCode, 0u);
    EXPECT_TRUE(run.dialogs.empty());
    EXPECT_TRUE(fs::exists(L"C:\\Games\\ZORozizir\\Install.log"));
}

TEST(WizardKeyboard, EscOnTheWelcomePageClosesLikeItsCloseButton) {
    MakeWizardSetup(ProductFiles());
    const RunResult run = RunWizard([&](HWND window) {
        WaitForKeyboard(window);
        PressKey(VK_ESCAPE);
    });
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, 3u);  // closed without installing
    EXPECT_FALSE(fs::exists(InstallFolder()));
}
