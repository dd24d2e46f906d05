// Installs driven through the wizard's pages with real mouse and keyboard
// input: from the welcome page, into typed folders, with the three choices.
#include <shlobj.h>

#include <algorithm>

#include <gtest/gtest.h>

#include "WizardWindow.h"

using namespace vx::test;
using namespace wizard;

namespace {

const std::wstring kProductKey = L"SOFTWARE\\ZORozizir";
const std::wstring kRunKey = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";

fs::path DesktopLink() { return SpecialFolder(CSIDL_DESKTOPDIRECTORY) / L"VEvored.lnk"; }
fs::path QuickLaunchFolder() { return SpecialFolder(CSIDL_APPDATA) / L"Microsoft\\Internet Explorer\\Quick Launch"; }

// Whether the box picture of a check box (its first 22 pixels) looks different.
bool BoxPictureChanged(const Pixels& before, const Pixels& after, const Place& box) {
    const POINT origin = ToClient(box.left, box.top);
    for (int y = 0; y < box.height; ++y)
        for (int x = 0; x < 22; ++x)
            if (!Near(before.At(origin.x + x, origin.y + y), after.At(origin.x + x, origin.y + y), 24)) return true;
    return false;
}

}  // namespace

TEST(WizardInstall, FromTheWelcomePageThenStartTheProgram) {
    MakeWizardSetup(ProductFiles());
    bool finished = false;
    std::vector<std::wstring> linesAtFinish;
    const RunResult run = RunWizard([&](HWND window) {
        ASSERT_TRUE(WaitForPage(window, Page::Welcome)) << PageName(ShownPage(window));
        SaveScreenshot(window, L"welcome.png");
        Click(window, kMainButton);
        finished = WaitForPage(window, Page::Finish, 120000);
        ASSERT_TRUE(finished) << PageName(ShownPage(window));
        SaveScreenshot(window, L"finish.png");
        EXPECT_TRUE(TopRowsShowPicture(window, Page::Finish));
        linesAtFinish = WaitForLaunchLines(1);
        Click(window, kMainButton);
    });
    ASSERT_TRUE(finished);
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, 0u);
    EXPECT_TRUE(run.dialogs.empty());

    // The default folder with the default choices: desktop link only.
    EXPECT_TRUE(fs::exists(InstallFolder() / L"Install.log"));
    EXPECT_TRUE(fs::exists(InstallFolder() / L"VazErevor.exe"));
    EXPECT_EQ(ReadHklm32(kProductKey, L"path"), L"C:\\Program Files\\ZORozizir");
    const auto desktop = ReadLink(DesktopLink());
    ASSERT_TRUE(desktop);
    EXPECT_EQ(desktop->target, L"C:\\Program Files\\ZORozizir\\VazErevor.exe");
    EXPECT_FALSE(fs::exists(QuickLaunchFolder() / L"VEvored.lnk"));
    EXPECT_EQ(ReadHklm32(kRunKey, L"ZORozizir"), std::nullopt);

    // The run started the tip program; the finish button the main program.
    ASSERT_EQ(linesAtFinish.size(), 1u);
    EXPECT_EQ(linesAtFinish[0], L"C:\\Program Files\\ZORozizir\\zqtip.exe|VEvored|C:\\Program Files\\ZORozizir|normal");
    const auto lines = LaunchLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], L"C:\\Program Files\\ZORozizir\\VazErevor.exe||C:\\Program Files\\ZORozizir|normal");
}

// Typed folder texts and where the options page's install puts the product.
struct FolderCase {
    const char* name;
    const wchar_t* typed;
    const wchar_t* folderText;  // the box's text after the rules, as the run uses it
    const wchar_t* folder;      // where the files land
};

// Test names and their printed values carry no backslashes: the test list
// would read a trailing one as an escape.
void PrintTo(const FolderCase& folderCase, std::ostream* out) { *out << folderCase.name; }

class TypedFolder : public testing::TestWithParam<FolderCase> {};

TEST_P(TypedFolder, InstallsWhereThePathRulesSay) {
    const FolderCase& folderCase = GetParam();
    MakeWizardSetup(ProductFiles());
    std::wstring textAtFinish;
    const RunResult run = RunWizard([&](HWND window) {
        ASSERT_TRUE(WaitForPage(window, Page::Welcome));
        Click(window, kCustomButton);
        ASSERT_TRUE(WaitForPage(window, Page::Options)) << PageName(ShownPage(window));
        EXPECT_EQ(PathText(window), L"C:\\Program Files\\ZORozizir");
        TypePath(window, folderCase.typed);
        ASSERT_TRUE(WaitUntil([&] { return PathText(window) == folderCase.typed; })) << Cp936(PathText(window));
        SaveScreenshot(window, L"options.png");
        Click(window, kMainButton);
        ASSERT_TRUE(WaitForPage(window, Page::Finish, 120000)) << PageName(ShownPage(window));
        textAtFinish = PathText(window);
        Click(window, kCloseButton);
    });
    EXPECT_EQ(run.exitCode, 0u);
    EXPECT_TRUE(run.dialogs.empty());
    EXPECT_EQ(textAtFinish, folderCase.folderText);
    EXPECT_TRUE(fs::exists(fs::path(folderCase.folder) / L"Install.log"));
    EXPECT_TRUE(fs::exists(fs::path(folderCase.folder) / L"VazErevor.exe"));
    EXPECT_FALSE(fs::exists(InstallFolder()));
    EXPECT_EQ(ReadHklm32(kProductKey, L"path"), folderCase.folderText);
    const auto lines = LaunchLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(L"zqtip.exe|VEvored|"), std::wstring::npos) << lines[0];
}

const FolderCase kFolderCases[] = {
    {"Plain", L"C:\\Games", L"C:\\Games\\ZORozizir", L"C:\\Games\\ZORozizir"},
    {"TrailingSeparator", L"C:\\Games\\", L"C:\\Games\\ZORozizir", L"C:\\Games\\ZORozizir"},
    {"DriveRoot", L"C:\\", L"C:\\ZORozizir", L"C:\\ZORozizir"},
    {"ProductNameInOtherCase", L"C:\\zorozizir", L"C:\\zorozizir", L"C:\\zorozizir"},
    {"EndsInProductName", L"C:\\MyZORozizir", L"C:\\MyZORozizir", L"C:\\MyZORozizir"},
    // Only one separator goes; the files land in the same folder.
    {"TwoSeparators", L"C:\\Games\\\\", L"C:\\Games\\\\ZORozizir", L"C:\\Games\\ZORozizir"},
    {"ChineseFolder", L"C:\\我的游戏", L"C:\\我的游戏\\ZORozizir", L"C:\\我的游戏\\ZORozizir"},
};

std::string FolderCaseName(const testing::TestParamInfo<FolderCase>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(WizardPaths, TypedFolder, testing::ValuesIn(kFolderCases), FolderCaseName);

// A folder given with /D= is the wizard's folder: the box shows it with the
// rules applied, and the install goes there.
TEST(WizardInstall, CommandLineFolderFillsTheFolderBox) {
    MakeWizardSetup(ProductFiles());
    RunOptions options;
    options.arguments = L"/D=D:\\Spiele";
    std::wstring textShown;
    const RunResult run = RunWizard(
        [&](HWND window) {
            ASSERT_TRUE(WaitForPage(window, Page::Welcome));
            Click(window, kCustomButton);
            ASSERT_TRUE(WaitForPage(window, Page::Options)) << PageName(ShownPage(window));
            textShown = PathText(window);
            Click(window, kMainButton);
            ASSERT_TRUE(WaitForPage(window, Page::Finish, 120000)) << PageName(ShownPage(window));
            Click(window, kCloseButton);
        },
        options);
    EXPECT_EQ(run.exitCode, 0u);
    EXPECT_TRUE(run.dialogs.empty());
    EXPECT_EQ(textShown, L"D:\\Spiele\\ZORozizir");
    EXPECT_TRUE(fs::exists(L"D:\\Spiele\\ZORozizir\\VazErevor.exe"));
    EXPECT_FALSE(fs::exists(InstallFolder()));
    EXPECT_EQ(ReadHklm32(kProductKey, L"path"), L"D:\\Spiele\\ZORozizir");
}

// Folders the rules refuse: the warning, the options page stays, and a good
// folder typed afterwards still installs.
struct RefusedCase {
    const char* name;
    const wchar_t* typed;
};

void PrintTo(const RefusedCase& refused, std::ostream* out) { *out << refused.name; }

class RefusedFolder : public testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedFolder, WarnsKeepsTheTextAndStaysOnTheOptionsPage) {
    const wchar_t* typed = GetParam().typed;
    ASSERT_EQ(GetLogicalDrives() & (1u << ('Q' - 'A')), 0u) << "the test needs a drive Q: that does not exist";
    MakeWizardSetup(ProductFiles());
    std::optional<Dialog> warning;
    std::wstring textAfterWarning;
    bool createdAfterWarning = true;
    const RunResult run = RunWizard([&](HWND window) {
        ASSERT_TRUE(WaitForPage(window, Page::Welcome));
        Click(window, kCustomButton);
        ASSERT_TRUE(WaitForPage(window, Page::Options));
        TypePath(window, typed);
        ASSERT_TRUE(WaitUntil([&] { return PathText(window) == typed; })) << Cp936(PathText(window));
        Click(window, kMainButton);
        warning = AnswerMessageBox(window);
        ASSERT_TRUE(warning);
        textAfterWarning = PathText(window);
        createdAfterWarning = fs::exists(InstallFolder()) || fs::exists(L"C:\\ZORozizir");
        ASSERT_TRUE(WaitForPage(window, Page::Options)) << PageName(ShownPage(window));
        TypePath(window, L"C:\\Games");
        Click(window, kMainButton);
        ASSERT_TRUE(WaitForPage(window, Page::Finish, 120000)) << PageName(ShownPage(window));
        Click(window, kCloseButton);
    });
    EXPECT_EQ(run.exitCode, 0u);
    ASSERT_TRUE(warning);
    EXPECT_EQ(warning->caption, L"提示信息");
    EXPECT_EQ(warning->text, L"安装路径错误，请选择！");
    EXPECT_EQ(textAfterWarning, typed);
    EXPECT_FALSE(createdAfterWarning);
    EXPECT_TRUE(run.dialogs.empty()) << "a second message box: " << run.dialogs.size();
    EXPECT_TRUE(fs::exists(L"C:\\Games\\ZORozizir\\Install.log"));
}

const RefusedCase kRefusedCases[] = {{"Empty", L""}, {"MissingDrive", L"Q:\\Games"}};

INSTANTIATE_TEST_SUITE_P(WizardPaths, RefusedFolder, testing::ValuesIn(kRefusedCases),
                         [](const testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

TEST(WizardInstall, TheThreeChoicesDecideLinksAndAutoStart) {
    fs::create_directories(QuickLaunchFolder());  // a fresh prefix may lack it
    MakeWizardSetup(ProductFiles());
    const RunResult run = RunWizard([&](HWND window) {
        ASSERT_TRUE(WaitForPage(window, Page::Welcome));
        Click(window, kCustomButton);
        ASSERT_TRUE(WaitForPage(window, Page::Options));
        const Pixels before = CaptureClient(window);
        for (const Place& box : {kDesktopBox, kQuickLaunchBox, kAutoStartBox}) Click(window, CheckMark(box));
        // Each box shows its new state, once the program has painted it.
        const Place boxes[] = {kDesktopBox, kQuickLaunchBox, kAutoStartBox};
        Pixels after;
        WaitUntil([&] {
            after = CaptureClient(window);
            return std::all_of(std::begin(boxes), std::end(boxes),
                               [&](const Place& box) { return BoxPictureChanged(before, after, box); });
        });
        for (const Place& box : boxes)
            EXPECT_TRUE(BoxPictureChanged(before, after, box)) << box.top;
        Click(window, kMainButton);
        ASSERT_TRUE(WaitForPage(window, Page::Finish, 120000));
        Click(window, kCloseButton);
    });
    EXPECT_EQ(run.exitCode, 0u);
    EXPECT_TRUE(run.dialogs.empty());
    EXPECT_TRUE(fs::exists(InstallFolder() / L"Install.log"));
    EXPECT_FALSE(fs::exists(DesktopLink()));
    const auto quickLaunch = ReadLink(QuickLaunchFolder() / L"VEvored.lnk");
    ASSERT_TRUE(quickLaunch);
    EXPECT_EQ(quickLaunch->target, L"C:\\Program Files\\ZORozizir\\VazErevor.exe");
    EXPECT_EQ(ReadHklm32(kRunKey, L"ZORozizir"), L"\"C:\\Program Files\\ZORozizir\\VazErevor.exe\"");
}
