// A manifest line without its time stamp: the file is reported like one that
// cannot be written, and the run goes on with the next file.
#include <gtest/gtest.h>

#include "WinTestSupport.h"

using namespace vx::test;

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

}  // namespace

TEST(ManifestStamp, LineWithoutStampIsReportedAndTheRunGoesOn) {
    const auto files = ProductFiles();
    MakeSetup(kSetup, files, {'2', std::nullopt});
    DropStamp(kSetup, "data\\maps\\one.map");

    const RunResult run = RunSetup(kSetup);
    EXPECT_EQ(run.exitCode, 1u);  // the run went on, but the install is not whole
    ASSERT_EQ(run.dialogs.size(), 1u);
    EXPECT_EQ(run.dialogs[0].caption, L"系统提示");
    EXPECT_EQ(run.dialogs[0].text, L"C:\\Program Files\\ZORozizir\\data\\maps\\one.map覆盖失败");
    for (const auto& file : files) {
        if (file.name == "data\\maps\\one.map" || file.name == "config.ini") continue;
        EXPECT_EQ(ReadBytes(Installed(file.name)), ContentOf(file)) << file.name;
        EXPECT_EQ(LastWriteTimeUtc(Installed(file.name)), "2012-11-20 16:55:16") << file.name;
    }
    EXPECT_EQ(ReadBytes(InstallFolder() / L"Install.log"), ExpectedLog(files));
    EXPECT_EQ(ReadHklm32(L"SOFTWARE\\ZORozizir", L"path"), L"C:\\Program Files\\ZORozizir");
}
