// A setup program signed after its package was built installs the same files;
// so does one built from a signed bare setup program (whose signature the
// builder drops: writing the release into the program breaks it).
#include <gtest/gtest.h>

#include "WinTestSupport.h"

using namespace vx::test;

class SignedSetup : public testing::TestWithParam<const wchar_t*> {};

TEST_P(SignedSetup, InstallsByteIdenticalFiles) {
    const fs::path signedSetup = fs::path(VX_SIGNED_WORK) / GetParam();
    const fs::path product = fs::path(VX_SIGNED_WORK) / L"product";
    ASSERT_TRUE(fs::exists(signedSetup)) << "made by the make_signed_setup test";
    fs::create_directories(L"C:\\Downloads");
    fs::copy_file(signedSetup, kSetup);

    const RunResult run = RunSetup(kSetup);
    EXPECT_EQ(run.exitCode, 0u);
    EXPECT_TRUE(run.dialogs.empty());
    std::size_t files = 0;
    for (const auto& entry : fs::directory_iterator(product)) {
        const fs::path installed = InstallFolder() / entry.path().filename();
        EXPECT_EQ(ReadBytes(installed), ReadBytes(entry.path())) << installed;
        ++files;
    }
    EXPECT_EQ(files, 5u);
    EXPECT_EQ(ReadHklm32(L"SOFTWARE\\ZORozizir", L"path"), L"C:\\Program Files\\ZORozizir");
}

const char* const kCaseNames[] = {"SignedAfterBuilding", "BuiltFromSignedStub",
                                  "SignedByTheBuilderWithASignedUninstaller"};

INSTANTIATE_TEST_SUITE_P(Files, SignedSetup,
                         testing::Values(L"Setup-signed.exe", L"Setup-signed-stub.exe", L"Setup-release.exe"),
                         [](const auto& info) { return std::string(kCaseNames[info.index]); });
