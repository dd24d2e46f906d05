// An install over files that are already there: a longer file ends up with
// exactly the new bytes; one that cannot be written (read-only, locked, or
// its manifest line without a time stamp) is reported and the run goes on.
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

namespace {

std::string Digits10(std::uint64_t value) {
    std::string text = std::to_string(value);
    return std::string(10 - text.size(), '0') + text;
}

// Removes "|<stamp>" from the manifest line of `name` and shortens both
// length fields to match (the package ends in the marker alone).
void DropStamp(const fs::path& setup, const std::string& name) {
    std::string bytes = ReadBytes(setup);
    const std::size_t stub = fs::file_size(DistPath(L"Install.exe"));
    const std::size_t line = bytes.find("\r\n" + name + "|", stub) + 2;
    const std::size_t lineEnd = bytes.find("\r\n", line);
    const std::size_t stamp = bytes.rfind('|', lineEnd);
    ASSERT_GT(stamp, line);
    const std::size_t removed = lineEnd - stamp;
    bytes.erase(stamp, removed);
    const std::size_t fields = bytes.size() - 10 - 20;
    const std::uint64_t packageLength = std::stoull(bytes.substr(fields, 10));
    const std::uint64_t manifestLength = std::stoull(bytes.substr(fields + 10, 10));
    bytes.replace(fields, 20, Digits10(packageLength - removed) + Digits10(manifestLength - removed));
    WriteBytes(setup, bytes);
}

// What keeps the run from writing the file.
enum class Block {
    ReadOnly,      // the existing file is read-only
    Locked,        // a program holds it open and lets nobody else at it
    StampMissing,  // its manifest line has no time stamp
};

struct BlockedFileCase {
    const char* name;
    Block block;
};
void PrintTo(const BlockedFileCase& blocked, std::ostream* out) { *out << blocked.name; }

}  // namespace

class BlockedFile : public testing::TestWithParam<BlockedFileCase> {};

// An existing file in the way of the run. A read-only one is the install's
// own: it is made writable and replaced. One another program holds open is
// found before anything is replaced: the run stops, says which file, and
// writes nothing (exit code 10). An entry the package cannot write as it is
// (no time stamp) is reported and keeps its old bytes; the run goes on with
// the next file and finishes the install around it.
TEST_P(BlockedFile, IsReplacedStopsTheRunOrIsReportedAndKept) {
    const auto files = ProductFiles();
    const fs::path blocked = InstallFolder() / L"data\\maps\\one.map";
    fs::create_directories(blocked.parent_path());
    WriteBytes(blocked, "old");
    HANDLE lock = INVALID_HANDLE_VALUE;
    if (GetParam().block == Block::Locked) {
        lock = CreateFileW(blocked.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(lock, INVALID_HANDLE_VALUE);
    } else if (GetParam().block == Block::ReadOnly) {
        ASSERT_TRUE(SetFileAttributesW(blocked.c_str(), FILE_ATTRIBUTE_READONLY));
    }
    MakeSetup(kSetup, files, {'2', std::nullopt});
    if (GetParam().block == Block::StampMissing) DropStamp(kSetup, "data\\maps\\one.map");

    const RunResult run = RunSetup(kSetup);
    if (lock != INVALID_HANDLE_VALUE) CloseHandle(lock);
    const auto isBlocked = [](const vx::PackageInput& file) { return file.name == "data\\maps\\one.map"; };
    switch (GetParam().block) {
        case Block::ReadOnly:
            EXPECT_EQ(run.exitCode, 0u);
            EXPECT_TRUE(run.dialogs.empty());
            for (const auto& file : files) {
                if (file.name == "config.ini") continue;  // the run sets its area tag
                EXPECT_EQ(ReadBytes(Installed(file.name)), ContentOf(file)) << file.name;
            }
            return;
        case Block::Locked:
            EXPECT_EQ(run.exitCode, 10u);
            ASSERT_EQ(run.dialogs.size(), 1u);
            EXPECT_NE(run.dialogs[0].text.find(L"C:\\Program Files\\ZORozizir\\data\\maps\\one.map"), std::wstring::npos)
                << Cp936(run.dialogs[0].text);
            EXPECT_EQ(ReadBytes(blocked), "old");
            for (const auto& file : files) {
                if (!isBlocked(file)) {
                    EXPECT_FALSE(fs::exists(Installed(file.name))) << file.name;
                }
            }
            EXPECT_EQ(ReadHklm32(L"SOFTWARE\\ZORozizir", L"path"), std::nullopt);
            return;
        case Block::StampMissing:
            break;
    }
    EXPECT_EQ(run.exitCode, 1u);  // the run went on, but the install is not whole
    ASSERT_EQ(run.dialogs.size(), 1u);
    EXPECT_EQ(run.dialogs[0].caption, L"系统提示");
    EXPECT_EQ(run.dialogs[0].text, L"C:\\Program Files\\ZORozizir\\data\\maps\\one.map覆盖失败");
    EXPECT_EQ(ReadBytes(blocked), "old");
    for (const auto& file : files) {
        if (isBlocked(file) || file.name == "config.ini") continue;
        EXPECT_EQ(ReadBytes(Installed(file.name)), ContentOf(file)) << file.name;
        EXPECT_EQ(LastWriteTimeUtc(Installed(file.name)), "2012-11-20 16:55:16") << file.name;
    }
    EXPECT_EQ(ReadBytes(InstallFolder() / L"Install.log"), ExpectedLog(files));
    EXPECT_EQ(ReadHklm32(L"SOFTWARE\\ZORozizir", L"path"), L"C:\\Program Files\\ZORozizir");
}

INSTANTIATE_TEST_SUITE_P(ExistingFiles, BlockedFile,
                         testing::Values(BlockedFileCase{"ReadOnly", Block::ReadOnly},
                                         BlockedFileCase{"Locked", Block::Locked},
                                         BlockedFileCase{"StampMissing", Block::StampMissing}),
                         [](const testing::TestParamInfo<BlockedFileCase>& info) { return std::string(info.param.name); });
