// Ending the wizard: the close buttons of every page, and cancel or close
// at exact points of the extraction.
#include <shlobj.h>

#include <map>

#include <gtest/gtest.h>

#include "WizardWindow.h"

using namespace vx::test;
using namespace wizard;

namespace {

// The product's programs (no config.ini) and a few data files, in the order
// the package holds them.
std::vector<vx::PackageInput> StopPackage() {
    std::vector<vx::PackageInput> files;
    for (auto& file : ProductFiles())
        if (file.name != "config.ini") files.push_back(std::move(file));
    for (int i = 1; i <= 4; ++i)
        files.push_back(BytesEntry("data\\part" + std::to_string(i) + ".bin", std::string(5000 * i, 'p')));
    return files;
}

void ExpectNoLinksNoRegistry() {
    EXPECT_FALSE(fs::exists(SpecialFolder(CSIDL_DESKTOPDIRECTORY) / L"VEvored.lnk"));
    EXPECT_FALSE(fs::exists(SpecialFolder(CSIDL_PROGRAMS) / L"VEvored"));
    EXPECT_EQ(ReadHklm32(L"SOFTWARE\\ZORozizir", L"path"), std::nullopt);
    EXPECT_EQ(ReadHklm32(L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\ZORozizir", L"DisplayName"),
              std::nullopt);
}

std::wstring FromCp936(const std::string& bytes) {
    std::wstring text(bytes.size(), L'\0');
    text.resize(MultiByteToWideChar(936, 0, bytes.data(), static_cast<int>(bytes.size()), text.data(),
                                    static_cast<int>(text.size())));
    return text;
}

bool StartsWith(const std::wstring& text, const std::wstring& start) { return text.rfind(start, 0) == 0; }

}  // namespace

// Cancel (the progress page's main button), the close button or Esc, pressed at
// an exact point of the extraction: the program runs with the test as its
// debugger, which stops it at the program's note for that point, queues the
// click and lets it go on. The program takes the click at its next pump,
// before the payload inflates ("inflate") or before entry 3 is written
// ("entry 3"): either way a first install leaves no file of the package and
// no install folder behind.
struct StopCase {
    const char* name;
    const wchar_t* note;  // the note the click or key is given at
    Button button;
    // Instead of the click: WM_CLOSE posted to the form, as another program
    // (or the task bar's Close) sends it. It must cancel as the button does.
    bool closeMessage = false;
    WORD key = 0;  // a key pressed instead of the button
};

void PrintTo(const StopCase& stop, std::ostream* out) { *out << stop.name; }

class StopDuringExtraction : public testing::TestWithParam<StopCase> {};

TEST_P(StopDuringExtraction, EndsTheProgramAndKeepsOnlyTheFilesWrittenBefore) {
    const StopCase& stop = GetParam();
    const auto files = StopPackage();
    MakeWizardSetup(files);
    std::vector<std::wstring> notes;
    bool clicked = false;
    RunOptions options;
    options.onDebugNote = [&](const std::wstring& note, HWND window) {
        notes.push_back(note);
        if (clicked || !StartsWith(note, stop.note) || !window) return;
        if (stop.closeMessage) PostMessageW(window, WM_CLOSE, 0, 0);
        else if (stop.key) QueueKeyPress(stop.key);
        else QueueClick(window, stop.button);
        clicked = true;
    };
    const RunResult run = RunWizard(
        [&](HWND window) {
            ASSERT_TRUE(WaitForPage(window, Page::Welcome));
            // Keys go to the active window.
            ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == window; }));
            Click(window, kMainButton);
        },
        options);
    ASSERT_TRUE(clicked) << "notes seen: " << testing::PrintToString(notes);
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, 3u);
    EXPECT_TRUE(run.dialogs.empty());
    // The stop took effect at once: no later point was reached.
    ASSERT_FALSE(notes.empty());
    EXPECT_TRUE(StartsWith(notes.back(), stop.note)) << "notes seen: " << testing::PrintToString(notes);
    for (const auto& file : files) EXPECT_FALSE(fs::exists(InstallFolder() / FromCp936(file.name))) << file.name;
    EXPECT_FALSE(fs::exists(InstallFolder()));
    ExpectNoLinksNoRegistry();
    EXPECT_TRUE(LaunchLines().empty()) << "the tip program was started";
}

INSTANTIATE_TEST_SUITE_P(WizardStop, StopDuringExtraction,
                         testing::Values(StopCase{"CancelWhileInflating", L"inflate", kMainButton},
                                         StopCase{"CloseWhileInflating", L"inflate", kCloseButton},
                                         StopCase{"CancelBetweenFiles", L"entry 3 ", kMainButton},
                                         StopCase{"CloseBetweenFiles", L"entry 3 ", kCloseButton},
                                         StopCase{"CloseMessageWhileInflating", L"inflate", kCloseButton, true},
                                         StopCase{"CloseMessageBetweenFiles", L"entry 3 ", kCloseButton, true},
                                         StopCase{"EscWhileInflating", L"inflate", {}, false, VK_ESCAPE},
                                         StopCase{"EscBetweenFiles", L"entry 3 ", {}, false, VK_ESCAPE}),
                         [](const testing::TestParamInfo<StopCase>& info) { return std::string(info.param.name); });

// A cancel in the middle of an update (older files in the folder) keeps the
// older copy exactly as it was: every file, nothing added.
TEST(StopDuringExtraction, CancelDuringAnUpdateKeepsTheOlderCopy) {
    const auto files = StopPackage();
    std::map<std::wstring, std::string> before;
    for (const auto& file : files) {
        const fs::path path = InstallFolder() / FromCp936(file.name);
        fs::create_directories(path.parent_path());
        WriteBytes(path, "older " + file.name);
    }
    for (const auto& item : fs::recursive_directory_iterator(InstallFolder()))
        before[item.path().wstring()] = item.is_directory() ? "<folder>" : ReadBytes(item.path());
    MakeWizardSetup(files);
    bool clicked = false;
    RunOptions options;
    options.onDebugNote = [&](const std::wstring& note, HWND window) {
        if (clicked || !StartsWith(note, L"entry 5 ") || !window) return;
        QueueClick(window, kMainButton);
        clicked = true;
    };
    const RunResult run = RunWizard(
        [&](HWND window) {
            ASSERT_TRUE(WaitForPage(window, Page::Welcome));
            Click(window, kMainButton);
        },
        options);
    ASSERT_TRUE(clicked);
    EXPECT_EQ(run.exitCode, 3u);
    std::map<std::wstring, std::string> after;
    for (const auto& item : fs::recursive_directory_iterator(InstallFolder()))
        after[item.path().wstring()] = item.is_directory() ? "<folder>" : ReadBytes(item.path());
    EXPECT_EQ(after, before);
    ExpectNoLinksNoRegistry();
}

class CloseFrom : public testing::TestWithParam<Page> {};

TEST_P(CloseFrom, EndsTheProgram) {
    const Page page = GetParam();
    MakeWizardSetup(ProductFiles());
    bool closed = false;
    const RunResult run = RunWizard([&](HWND window) {
        ASSERT_TRUE(WaitForPage(window, Page::Welcome));
        if (page != Page::Welcome) Click(window, page == Page::Options ? kCustomButton : kMainButton);
        ASSERT_TRUE(WaitForPage(window, page, 60000)) << PageName(ShownPage(window));
        Click(window, kCloseButton);
        closed = true;
    });
    ASSERT_TRUE(closed);
    EXPECT_FALSE(run.timedOut);
    // Only an install that was done is a success; closing before is a cancel.
    EXPECT_EQ(run.exitCode, page == Page::Finish ? 0u : 3u);
    EXPECT_TRUE(run.dialogs.empty());
    if (page == Page::Finish) {
        // Closing the finish page starts nothing more: only the tip program ran.
        EXPECT_TRUE(fs::exists(InstallFolder() / L"Install.log"));
        const auto lines = LaunchLines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(L"zqtip.exe"), std::wstring::npos);
    } else {
        EXPECT_FALSE(fs::exists(InstallFolder()));
        ExpectNoLinksNoRegistry();
        EXPECT_TRUE(LaunchLines().empty());
    }
}

INSTANTIATE_TEST_SUITE_P(WizardClose, CloseFrom, testing::Values(Page::Welcome, Page::Options, Page::Finish),
                         [](const testing::TestParamInfo<Page>& info) { return std::string(PageName(info.param)); });
