// Tags taken from the setup program's own name ("Setup-<area>_<game>.exe")
// when the package carries none, wherever the program lies.
#include <gtest/gtest.h>

#include "WinTestSupport.h"

using namespace vx::test;

class FileNameTags : public testing::TestWithParam<const wchar_t*> {};

TEST_P(FileNameTags, AreaComesFromTheName) {
    const fs::path setup = fs::path(GetParam()) / L"Setup-9_1001.exe";
    MakeSetup(setup, ProductFiles(), {'2', std::nullopt});

    const RunResult run = RunSetup(setup);
    EXPECT_EQ(run.exitCode, 0u);
    EXPECT_TRUE(run.dialogs.empty());
    EXPECT_EQ(ReadIni(InstallFolder() / L"config.ini", L"zqwebuserInfo", L"areaID"), "9");
}

// A folder whose name code page 936 cannot write ("ö") above the program.
INSTANTIATE_TEST_SUITE_P(Folders, FileNameTags, testing::Values(L"C:\\Downloads", L"C:\\Users\\Jörg\\Downloads"),
                         [](const auto& info) { return std::string(info.index == 0 ? "Downloads" : "FolderOutsideCp936"); });
