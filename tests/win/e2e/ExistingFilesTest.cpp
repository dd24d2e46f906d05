// An install over files that are already there: a longer file ends up with
// exactly the new bytes; a read-only one is reported and the run goes on.
#include <gtest/gtest.h>

#include "WinTestSupport.h"

using namespace vx::test;

namespace {
const fs::path kSetup = L"C:\\Downloads\\Setup.exe";
}  // namespace

TEST(ExistingFiles, LongerFilesAreCutToTheNewBytes) {
    const auto files = ProductFiles();
    fs::create_directories(InstallFolder() / L"data\\maps");
    WriteBytes(InstallFolder() / L"data\\maps\\one.map", std::string(300000, 'o'));
    WriteBytes(InstallFolder() / L"说明.txt", std::string(5000, 'o'));
    MakeSetup(kSetup, files, {'2', std::nullopt});

    const RunResult run = RunSetup(kSetup);
    EXPECT_EQ(run.exitCode, 0u);
    EXPECT_TRUE(run.dialogs.empty());
    for (const auto& file : files) {
        if (file.name == "config.ini") continue;  // the area is written into it afterwards
        EXPECT_EQ(ReadBytes(Installed(file.name)), ContentOf(file)) << file.name;
    }
}

TEST(ExistingFiles, ReadOnlyFileIsReportedAndLaterFilesAreIntact) {
    const auto files = ProductFiles();
    const fs::path readOnly = InstallFolder() / L"data\\maps\\one.map";
    fs::create_directories(readOnly.parent_path());
    WriteBytes(readOnly, "old");
    ASSERT_TRUE(SetFileAttributesW(readOnly.c_str(), FILE_ATTRIBUTE_READONLY));
    MakeSetup(kSetup, files, {'2', std::nullopt});

    const RunResult run = RunSetup(kSetup);
    EXPECT_EQ(run.exitCode, 1u);  // the read-only file was not replaced
    ASSERT_EQ(run.dialogs.size(), 1u);
    EXPECT_EQ(run.dialogs[0].caption, L"系统提示");
    EXPECT_EQ(run.dialogs[0].text, L"C:\\Program Files\\ZORozizir\\data\\maps\\one.map覆盖失败");
    EXPECT_EQ(ReadBytes(readOnly), "old");
    for (const auto& file : files) {
        if (file.name == "data\\maps\\one.map" || file.name == "config.ini") continue;
        EXPECT_EQ(ReadBytes(Installed(file.name)), ContentOf(file)) << file.name;
    }
    EXPECT_EQ(ReadBytes(InstallFolder() / L"Install.log"), ExpectedLog(files));
}
