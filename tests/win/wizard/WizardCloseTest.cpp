// Ending the wizard: the close buttons of every page, and cancel or close
// while the package is being extracted.
#include <shlobj.h>

#include <cstdio>

#include <gtest/gtest.h>

#include "WizardWindow.h"

using namespace vx::test;
using namespace wizard;

namespace {

constexpr int kBigFiles = 300;

std::wstring BigFileName(int index) {
    wchar_t name[32];
    swprintf(name, 32, L"data\\big%03d.bin", index);
    return name;
}

// The product's programs (no config.ini) and many incompressible files, so
// that extraction lasts long enough to be interrupted.
std::vector<vx::PackageInput> BigPackage() {
    std::vector<vx::PackageInput> files;
    for (auto& file : ProductFiles())
        if (file.name != "config.ini") files.push_back(std::move(file));
    std::uint32_t state = 2463534242u;
    for (int i = 0; i < kBigFiles; ++i) {
        std::string bytes(200 * 1024, '\0');
        for (char& byte : bytes) {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            byte = static_cast<char>(state);
        }
        files.push_back(BytesEntry(Cp936(BigFileName(i)), std::move(bytes)));
    }
    return files;
}

int BigFilesWritten() {
    int count = 0;
    for (int i = 0; i < kBigFiles; ++i) count += fs::exists(InstallFolder() / BigFileName(i)) ? 1 : 0;
    return count;
}

void ExpectNoLinksNoRegistry() {
    EXPECT_FALSE(fs::exists(SpecialFolder(CSIDL_DESKTOPDIRECTORY) / L"VEvored.lnk"));
    EXPECT_FALSE(fs::exists(SpecialFolder(CSIDL_PROGRAMS) / L"VEvored"));
    EXPECT_EQ(ReadHklm32(L"SOFTWARE\\ZORozizir", L"path"), std::nullopt);
    EXPECT_EQ(ReadHklm32(L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\ZORozizir", L"DisplayName"),
              std::nullopt);
}

}  // namespace

// Cancel (the progress page's main button) or the close button, pressed as
// soon as the first files are on disk.
class StopDuringExtraction : public testing::TestWithParam<Place> {};

TEST_P(StopDuringExtraction, EndsTheProgramAndAbandonsTheRun) {
    MakeWizardSetup(BigPackage());
    bool stopped = false;
    const RunResult run = RunWizard([&](HWND window) {
        ASSERT_TRUE(WaitForPage(window, Page::Welcome));
        Click(window, kMainButton);
        ASSERT_TRUE(WaitUntil([] { return fs::exists(InstallFolder() / L"VazErevor.exe"); }, 60000));
        SaveScreenshot(window, L"progress.png");
        Click(window, GetParam());
        stopped = true;
    });
    ASSERT_TRUE(stopped);
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, 3u);
    EXPECT_TRUE(run.dialogs.empty());
    const int written = BigFilesWritten();
    EXPECT_LT(written, kBigFiles) << "the run was not stopped";
    std::printf("big files written before the run stopped: %d of %d\n", written, kBigFiles);
    EXPECT_FALSE(fs::exists(InstallFolder() / L"Install.log"));
    EXPECT_FALSE(fs::exists(InstallFolder() / L"config.ini"));
    ExpectNoLinksNoRegistry();
    EXPECT_TRUE(LaunchLines(0, 0).empty()) << "the tip program was started";
}

INSTANTIATE_TEST_SUITE_P(WizardStop, StopDuringExtraction, testing::Values(kMainButton, kCloseButton),
                         [](const testing::TestParamInfo<Place>& info) {
                             return std::string(info.index == 0 ? "Cancel" : "Close");
                         });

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
        const auto lines = LaunchLines(1);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(L"zqtip.exe"), std::wstring::npos);
    } else {
        EXPECT_FALSE(fs::exists(InstallFolder()));
        ExpectNoLinksNoRegistry();
        EXPECT_TRUE(LaunchLines(0, 0).empty());
    }
}

INSTANTIATE_TEST_SUITE_P(WizardClose, CloseFrom, testing::Values(Page::Welcome, Page::Options, Page::Finish),
                         [](const testing::TestParamInfo<Page>& info) { return std::string(PageName(info.param)); });
