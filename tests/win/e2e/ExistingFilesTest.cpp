// An install over files that are already there: a longer file ends up with
// exactly the new bytes; one that cannot be replaced (read-only, locked) is
// reported and the run goes on.
#include <gtest/gtest.h>

#include "WinTestSupport.h"

using namespace vx::test;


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

// An existing file the run cannot replace: read-only, or held open by a
// program that lets nobody else at it.
struct BlockedFileCase {
    const char* name;
    bool locked;  // else read-only
};
void PrintTo(const BlockedFileCase& blocked, std::ostream* out) { *out << blocked.name; }

class BlockedFile : public testing::TestWithParam<BlockedFileCase> {};

TEST_P(BlockedFile, IsReportedKeptAndLaterFilesAreIntact) {
    const auto files = ProductFiles();
    const fs::path blocked = InstallFolder() / L"data\\maps\\one.map";
    fs::create_directories(blocked.parent_path());
    WriteBytes(blocked, "old");
    HANDLE lock = INVALID_HANDLE_VALUE;
    if (GetParam().locked) {
        lock = CreateFileW(blocked.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(lock, INVALID_HANDLE_VALUE);
    } else {
        ASSERT_TRUE(SetFileAttributesW(blocked.c_str(), FILE_ATTRIBUTE_READONLY));
    }
    MakeSetup(kSetup, files, {'2', std::nullopt});

    const RunResult run = RunSetup(kSetup);
    if (lock != INVALID_HANDLE_VALUE) CloseHandle(lock);
    EXPECT_EQ(run.exitCode, 1u);  // the run went on, but the install is not whole
    ASSERT_EQ(run.dialogs.size(), 1u);
    EXPECT_EQ(run.dialogs[0].caption, L"系统提示");
    EXPECT_EQ(run.dialogs[0].text, L"C:\\Program Files\\ZORozizir\\data\\maps\\one.map覆盖失败");
    EXPECT_EQ(ReadBytes(blocked), "old");
    for (const auto& file : files) {
        if (file.name == "data\\maps\\one.map" || file.name == "config.ini") continue;
        EXPECT_EQ(ReadBytes(Installed(file.name)), ContentOf(file)) << file.name;
    }
    EXPECT_EQ(ReadBytes(InstallFolder() / L"Install.log"), ExpectedLog(files));
}

INSTANTIATE_TEST_SUITE_P(ExistingFiles, BlockedFile,
                         testing::Values(BlockedFileCase{"ReadOnly", false}, BlockedFileCase{"Locked", true}),
                         [](const testing::TestParamInfo<BlockedFileCase>& info) { return std::string(info.param.name); });
