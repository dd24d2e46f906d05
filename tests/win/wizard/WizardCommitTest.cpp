// The wizard around the point where files start to be replaced: a cancel
// given just before it cancels with nothing replaced; one given while the
// files are replaced is ignored, said in the log, and never reaches the
// finish page's start button. And a first install cancelled from the
// options page leaves the machine as it was.
#include <gtest/gtest.h>

#include <map>

#include "PrefixListing.h"
#include "WizardWindow.h"

using namespace vx::test;
using namespace wizard;

namespace {

const fs::path kLog = L"C:\\wizard.log";

std::vector<vx::PackageInput> CommitPackage() {
    std::vector<vx::PackageInput> files;
    for (auto& file : ProductFiles())
        if (file.name != "config.ini") files.push_back(std::move(file));
    for (int i = 1; i <= 3; ++i)
        files.push_back(BytesEntry("data\\part" + std::to_string(i) + ".bin", std::string(3000 * i, 'n')));
    return files;
}

std::map<std::wstring, std::string> FolderBytes(const fs::path& folder) {
    std::map<std::wstring, std::string> bytes;
    for (const auto& item : fs::recursive_directory_iterator(folder))
        bytes[item.path().wstring()] = item.is_directory() ? "<folder>" : ReadBytes(item.path());
    return bytes;
}

bool StartsWith(const std::wstring& text, const std::wstring& start) { return text.rfind(start, 0) == 0; }

}  // namespace

// The cancel button clicked while the program stands still at a note (the
// click is queued and taken at its next pump, if any): at "replace", the
// last pump before the first file is replaced, it cancels and the older
// files stay; at the first replacement it is ignored, the install completes
// and the finish page shows without starting the main program.
struct CommitCase {
    const char* name;
    const wchar_t* note;
    bool cancels;
};
void PrintTo(const CommitCase& c, std::ostream* out) { *out << c.name; }

class CancelAroundTheCommit : public testing::TestWithParam<CommitCase> {};

TEST_P(CancelAroundTheCommit, CancelsBeforeOrIsIgnored) {
    const CommitCase& c = GetParam();
    const auto files = CommitPackage();
    for (const auto& file : files) {  // an older copy's files, as an update finds them
        const fs::path path = Installed(file.name);
        fs::create_directories(path.parent_path());
        WriteBytes(path, "older " + file.name);
    }
    const auto before = FolderBytes(InstallFolder());
    MakeWizardSetup(files);
    bool clicked = false;
    RunOptions options;
    options.arguments = L"/LOG=" + kLog.wstring();
    options.onDebugNote = [&](const std::wstring& note, HWND window) {
        if (clicked || !StartsWith(note, c.note) || !window) return;
        QueueClick(window, kMainButton);
        clicked = true;
    };
    bool finishShown = false;
    const RunResult run = RunWizard(
        [&](HWND window) {
            ASSERT_TRUE(WaitForPage(window, Page::Welcome));
            Click(window, kMainButton);
            ASSERT_TRUE(WaitUntil([&] { return !IsWindow(window) || ShownPage(window) == Page::Finish; }, 120000));
            if (!IsWindow(window)) return;
            finishShown = true;
            // Everything queued has been taken by now; then the player closes.
            ASSERT_TRUE(WaitUntilPainted(window));
            Click(window, kCloseButton);
        },
        options);
    ASSERT_TRUE(clicked);
    EXPECT_FALSE(run.timedOut);
    const auto events = LogEventsOf(kLog);
    if (c.cancels) {
        EXPECT_EQ(run.exitCode, 3u);
        EXPECT_FALSE(finishShown);
        EXPECT_EQ(FolderBytes(InstallFolder()), before) << "something was replaced";
        EXPECT_TRUE(LaunchLines().empty());
    } else {
        EXPECT_EQ(run.exitCode, 0u) << Joined(events);
        EXPECT_TRUE(finishShown);
        for (const auto& file : files) EXPECT_EQ(ReadBytes(Installed(file.name)), ContentOf(file)) << file.name;
        // Only the tip program ran: the click never reached the start button.
        const auto lines = LaunchLines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(L"zqtip.exe"), std::wstring::npos);
        EXPECT_TRUE(HasEventStarting(events, L"input ignored") || HasEventStarting(events, L"cancel ignored"))
            << Joined(events);
    }
}

INSTANTIATE_TEST_SUITE_P(WizardCommit, CancelAroundTheCommit,
                         testing::Values(CommitCase{"AtTheLastPumpBeforeReplacing", L"replace", true},
                                         CommitCase{"AtTheFirstReplacement", L"commit 1 ", false}),
                         [](const testing::TestParamInfo<CommitCase>& info) { return std::string(info.param.name); });

// A first install started from the options page (which makes the folder,
// here three levels of it) and ended with Esc on the progress page: the
// prefix's files and registry are as before, and the next install records
// every level it creates, so that its uninstall removes them.
TEST(CancelFromTheOptionsPage, LeavesThePrefixAsItWasAndTheNextInstallCountsTheFolders) {
    MakeWizardSetup(CommitPackage());
    const PrefixListing before = ListPrefix();
    bool pressed = false;
    RunOptions options;
    options.onDebugNote = [&](const std::wstring& note, HWND window) {
        if (pressed || note != L"inflate" || !window) return;
        QueueKeyPress(VK_ESCAPE);
        pressed = true;
    };
    const RunResult run = RunWizard(
        [&](HWND window) {
            ASSERT_TRUE(WaitForPage(window, Page::Welcome));
            ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == window; }));  // keys go there
            Click(window, kCustomButton);
            ASSERT_TRUE(WaitForPage(window, Page::Options));
            TypePath(window, L"C:\\Games\\New");
            ASSERT_TRUE(WaitUntil([&] { return PathText(window) == L"C:\\Games\\New"; }));
            Click(window, kMainButton);
        },
        options);
    ASSERT_TRUE(pressed);
    EXPECT_EQ(run.exitCode, 3u);
    EXPECT_EQ(DifferencesBetween(before, ListPrefix()), L"");

    RunOptions silent;
    silent.arguments = L"/S /D=C:\\Games\\New";
    EXPECT_EQ(RunSetup(kSetup, silent).exitCode, 0u);
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\ZORozizir", 0,
                            KEY_QUERY_VALUE | KEY_WOW64_32KEY, &key),
              ERROR_SUCCESS);
    DWORD levels = 0, size = sizeof levels;
    EXPECT_EQ(RegQueryValueExW(key, L"CreatedFolderLevels", nullptr, nullptr, reinterpret_cast<BYTE*>(&levels), &size),
              ERROR_SUCCESS);
    RegCloseKey(key);
    EXPECT_EQ(levels, 3u) << "C:\\Games, C:\\Games\\New and its ZORozizir";
}
