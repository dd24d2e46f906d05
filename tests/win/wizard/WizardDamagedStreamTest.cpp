// A package whose compressed stream is damaged passes the start-up check
// (which reads only the manifest): the damage is found by the install run,
// after the install button was clicked.
#include <gtest/gtest.h>

#include "WizardWindow.h"

using namespace vx::test;
using namespace wizard;

namespace {

bool HasFiles(const fs::path& folder) {
    if (!fs::exists(folder)) return false;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file()) return true;
    return false;
}

}  // namespace

class DamagedStream : public testing::TestWithParam<bool> {};

// The message, then the progress page as the run left it, with nothing
// written; the cancel button ends the program.
TEST_P(DamagedStream, IsReportedAndNothingIsWritten) {
    const bool fromOptionsPage = GetParam();
    MakeWizardSetup(ProductFiles());
    CorruptStream(kSetup);
    std::optional<Dialog> box;
    bool progressPageAfterBox = false, filesAfterBox = true;
    const RunResult run = RunWizard([&](HWND window) {
        ASSERT_TRUE(WaitForPage(window, Page::Welcome));
        if (fromOptionsPage) {
            Click(window, kCustomButton);
            ASSERT_TRUE(WaitForPage(window, Page::Options));
        }
        Click(window, kMainButton);
        box = AnswerMessageBox(window, 60000);
        ASSERT_TRUE(box);
        progressPageAfterBox = WaitForPage(window, Page::Progress);
        filesAfterBox = HasFiles(InstallFolder());
        Click(window, kMainButton);  // cancel
    });
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text.rfind(L"安装文件已损坏或不完整，请重新下载安装程序。", 0), 0u) << Cp936(box->text);
    EXPECT_TRUE(progressPageAfterBox);
    EXPECT_FALSE(filesAfterBox);
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, 2u);  // a damaged package
    EXPECT_FALSE(HasFiles(InstallFolder()));
    EXPECT_FALSE(ReadHklm32(L"SOFTWARE\\ZORozizir", L"path"));
    EXPECT_TRUE(LaunchLines().empty());
}

INSTANTIATE_TEST_SUITE_P(WizardPaths, DamagedStream, testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "FromOptionsPage" : "FromWelcomePage"); });
