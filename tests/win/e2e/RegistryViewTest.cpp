// The setup program keeps to the 32-bit registry view: a product key that
// exists only in the 64-bit view is not an installed copy, and the install
// writes nothing there.
#include <gtest/gtest.h>

#include "WinTestSupport.h"

using namespace vx::test;

TEST(RegistryView, KeyOnlyInThe64BitViewCountsAsNotInstalled) {
    // A current copy that only the 64-bit view knows of: were it read, the
    // setup program would start it instead of installing.
    const fs::path elsewhere = L"C:\\Games64\\ZORozizir";
    fs::create_directories(elsewhere);
    fs::copy_file(DistPath(L"product\\VazErevor.exe"), elsewhere / L"VazErevor.exe");
    WriteHklm64(L"SOFTWARE\\ZORozizir", L"path", elsewhere.wstring());
    ASSERT_FALSE(ReadHklm32(L"SOFTWARE\\ZORozizir", L"path"));
    MakeSetup(kSetup, ProductFiles(), {'2', std::nullopt});

    const RunResult run = RunSetup(kSetup);
    EXPECT_EQ(run.exitCode, 0u);
    EXPECT_TRUE(run.dialogs.empty());
    EXPECT_TRUE(fs::exists(InstallFolder() / L"Install.log"));
    EXPECT_EQ(ReadHklm32(L"SOFTWARE\\ZORozizir", L"path"), L"C:\\Program Files\\ZORozizir");
    const auto lines = LaunchLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], L"C:\\Program Files\\ZORozizir\\VazErevor.exe|start|C:\\Program Files\\ZORozizir|normal");

    // The 64-bit view is as it was.
    EXPECT_EQ(ReadHklm64(L"SOFTWARE\\ZORozizir", L"path"), elsewhere.wstring());
    EXPECT_FALSE(ReadHklm64(L"SOFTWARE\\ZORozizir", L"version"));
    EXPECT_FALSE(Hklm64KeyExists(L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\ZORozizir"));
}
