// The four start-up outcomes, with real processes, registry and files.
#include <gtest/gtest.h>

#include "WinTestSupport.h"

using namespace vx::test;

namespace {

const fs::path kSetup = L"C:\\Downloads\\Setup.exe";
const std::wstring kProductKey = L"SOFTWARE\\ZORozizir";

void MakeProductSetup(std::optional<char> mode, std::optional<std::string> tags = std::nullopt) {
    MakeSetup(kSetup, ProductFiles(), {mode, std::move(tags)});
}

// Puts a main program in `folder` and registers it as the installed copy.
void InstallOlderCopy(const fs::path& folder, const fs::path& mainProgram) {
    fs::create_directories(folder);
    fs::copy_file(mainProgram, folder / L"VazErevor.exe", fs::copy_options::overwrite_existing);
    WriteHklm32(kProductKey, L"path", folder.wstring());
}

}  // namespace

TEST(Startup, SecondInstanceOnlyShowsTheMessage) {
    MakeProductSetup('2');
    const HANDLE mutex = CreateMutexW(nullptr, FALSE, L"VEvored安装包");
    const RunResult run = RunSetup(kSetup);
    CloseHandle(mutex);

    EXPECT_EQ(run.exitCode, 4u);
    ASSERT_EQ(run.dialogs.size(), 1u);
    EXPECT_EQ(run.dialogs[0].caption, L"系统提示");
    EXPECT_EQ(run.dialogs[0].text, L"VEvored安装包已经运行.");
    EXPECT_FALSE(run.mainWindowShown);
    EXPECT_FALSE(fs::exists(InstallFolder()));
}

TEST(Startup, CurrentInstalledCopyIsStartedHiddenAndNothingIsInstalled) {
    MakeProductSetup('2');
    ASSERT_EQ(RunSetup(kSetup).exitCode, 0u);
    ASSERT_EQ(LaunchLines(1).size(), 1u);
    fs::remove(InstallFolder() / L"Install.log");

    const RunResult again = RunSetup(kSetup);
    EXPECT_EQ(again.exitCode, 0u);
    EXPECT_TRUE(again.dialogs.empty());
    EXPECT_FALSE(again.mainWindowShown);
    const auto lines = LaunchLines(2);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], L"C:\\Program Files\\ZORozizir\\VazErevor.exe||C:\\Downloads");
    EXPECT_FALSE(fs::exists(InstallFolder() / L"Install.log"));
}

class OlderCopy : public testing::TestWithParam<const wchar_t*> {};

// Whatever the marker says, an older copy is replaced unattended in its own
// folder, which the run takes with its trailing "\".
TEST_P(OlderCopy, IsReplacedUnattendedInItsOwnFolder) {
    const fs::path folder = L"C:\\Games\\ZORozizir";
    InstallOlderCopy(folder, VariantPath(GetParam()));
    MakeProductSetup('1', "t01:7");

    const RunResult run = RunSetup(kSetup);
    EXPECT_EQ(run.exitCode, 0u);
    EXPECT_FALSE(run.mainWindowShown);
    EXPECT_TRUE(run.dialogs.empty());
    EXPECT_EQ(ReadHklm32(kProductKey, L"path"), L"C:\\Games\\ZORozizir\\");
    EXPECT_EQ(ReadHklm32(kProductKey, L"version"), L"1.2.1121.0");
    EXPECT_TRUE(fs::exists(folder / L"Install.log"));
    EXPECT_FALSE(fs::exists(InstallFolder()));
    const auto lines = LaunchLines(1);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], L"C:\\Games\\ZORozizir\\VazErevor.exe|start|C:\\Games\\ZORozizir");
}

INSTANTIATE_TEST_SUITE_P(Versions, OlderCopy,
                         testing::Values(L"1.2.1120.0\\VazErevor.exe", L"unversioned\\VazErevor.exe"));

class WizardMarker : public testing::TestWithParam<std::optional<char>> {};

TEST_P(WizardMarker, ShowsTheWindowAndInstallsNothingUntilAsked) {
    MakeProductSetup(GetParam());
    RunOptions options;
    options.onMainWindow = [](HWND window) {
        PostMessageW(window, WM_CLOSE, 0, 0);
        return true;
    };
    const RunResult run = RunSetup(kSetup, options);
    EXPECT_TRUE(run.mainWindowShown);
    EXPECT_EQ(run.exitCode, 3u);  // closed before installing: cancelled
    EXPECT_FALSE(fs::exists(InstallFolder()));
}

INSTANTIATE_TEST_SUITE_P(Markers, WizardMarker, testing::Values(std::optional<char>('1'), std::optional<char>()));

TEST(Startup, UnattendedMarkerNeverShowsTheWindow) {
    MakeProductSetup('2');
    const RunResult run = RunSetup(kSetup);
    EXPECT_EQ(run.exitCode, 0u);
    EXPECT_FALSE(run.mainWindowShown);
    EXPECT_TRUE(fs::exists(InstallFolder() / L"Install.log"));
}
