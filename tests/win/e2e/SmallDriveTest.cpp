// Installs onto a small drive E: (a size-limited file system the test run
// mounts, see cmake/wine-run.sh): a package that does not fit is refused
// before anything is written; a drive that another program fills during the
// run stops it with the same message and exit code, and nothing is replaced.
#include <gtest/gtest.h>

#include <map>

#include "ReleaseSetups.h"
#include "WinTestSupport.h"
#include "WizardWindow.h"

using namespace vx::test;

namespace {

const fs::path kDrive = L"E:\\";
const fs::path kGames = L"E:\\Games";  // made by the test: the listings' root
const fs::path kFolder = L"E:\\Games\\ZORozizir";
const fs::path kLog = L"C:\\setup.log";

// `parts` files of `size` bytes each that do not compress.
std::vector<vx::PackageInput> DataPackage(int parts, std::size_t size, std::uint32_t seed, bool older = false) {
    std::vector<vx::PackageInput> files = {FileEntry(
        "VazErevor.exe", older ? VariantPath(L"1.2.1120.0\\VazErevor.exe") : DistPath(L"product\\VazErevor.exe"))};
    for (int i = 1; i <= parts; ++i)
        files.push_back(BytesEntry("data\\part" + std::to_string(i) + ".bin", IncompressibleBytes(size, seed + i)));
    return files;
}

std::map<std::wstring, std::string> ListDrive() {
    std::map<std::wstring, std::string> listing;
    for (const auto& item : fs::recursive_directory_iterator(kGames))
        listing[item.path().wstring()] = item.is_directory() ? std::string("<folder>") : ReadBytes(item.path());
    return listing;
}

std::uint64_t FreeBytes() {
    ULARGE_INTEGER available{};
    GetDiskFreeSpaceExW(kDrive.c_str(), &available, nullptr, nullptr);
    return available.QuadPart;
}

RunResult Install(RunOptions options = {}, const fs::path& setup = kSetup) {
    options.arguments = L"/S /LOG=" + kLog.wstring() + L" /D=" + kFolder.wstring();
    return RunSetup(setup, options);
}


bool LogSays(const std::wstring& text) { return ReadUtf8(kLog).find(text) != std::wstring::npos; }

}  // namespace

class SmallDrive : public testing::Test {
protected:
    void SetUp() override {
        if (GetDriveTypeW(kDrive.c_str()) == DRIVE_NO_ROOT_DIR)
            GTEST_SKIP() << "no small drive E:: this machine does not let the test run mount one "
                            "(tmpfs, as root; see cmake/wine-run.sh)";
        fs::create_directories(kGames);
    }
};

TEST_F(SmallDrive, APackageThatDoesNotFitIsRefusedBeforeAnythingIsWritten) {
    ASSERT_LT(FreeBytes(), 9u << 20);
    MakeSetup(kSetup, DataPackage(5, 2 << 20, 1), {'2', std::nullopt});  // 10 MB
    const auto before = ListDrive();
    const RunResult run = Install();
    EXPECT_EQ(run.exitCode, 6u);
    EXPECT_TRUE(run.dialogs.empty());
    EXPECT_EQ(ListDrive(), before);
    EXPECT_TRUE(LogSays(L"not enough disk space | E:\\Games\\ZORozizir"));
    EXPECT_TRUE(LogSays(L"磁盘空间不足"));
    EXPECT_FALSE(ReadHklm32(L"SOFTWARE\\ZORozizir", L"path"));
}

// Another program takes the space while entry 3 is written (the test fills
// the drive while the setup program stands still at that entry's note): the
// run stops, the older copy on the drive is exactly as it was.
TEST_F(SmallDrive, ADriveThatRunsFullDuringTheRunReplacesNothing) {
    MakeSetup(kSetup, DataPackage(2, 200000, 10, true), {'2', std::nullopt});
    ASSERT_EQ(Install().exitCode, 0u);  // the older copy
    const auto before = ListDrive();
    const std::wstring versionBefore = ReadHklm32(L"SOFTWARE\\ZORozizir", L"version").value_or(L"");

    MakeSetup(kSetup, DataPackage(4, 1 << 20, 20), {'2', std::nullopt});  // fits: 4 MB of 8
    const fs::path filler = L"E:\\filler.bin";
    bool filled = false;
    RunOptions options;
    options.onDebugNote = [&](const std::wstring& note, HWND) {
        if (filled || note.rfind(L"entry 3 ", 0) != 0) return;
        WriteBytes(filler, std::string(FreeBytes() - 64 * 1024, 'f'));
        filled = true;
    };
    const RunResult run = Install(options);
    ASSERT_TRUE(filled) << "exit code " << run.exitCode << "\n" << testing::PrintToString(ReadUtf8(kLog));
    EXPECT_EQ(run.exitCode, 6u);
    EXPECT_TRUE(LogSays(L"磁盘空间不足"));
    fs::remove(filler);
    EXPECT_EQ(ListDrive(), before);
    EXPECT_EQ(ReadHklm32(L"SOFTWARE\\ZORozizir", L"version").value_or(L""), versionBefore);
}

// Through the window: a folder on a drive too small for the package is
// refused with the message on the options page, where the player can choose
// another, and no folder is made for it, neither by the welcome page's
// install button nor by the options page's.
TEST_F(SmallDrive, TheWizardSaysSoOnTheOptionsPageAndMakesNoFolder) {
    MakeSetup(kSetup, DataPackage(5, 2 << 20, 1), {'1', "t01:9"});  // 10 MB
    const auto before = ListDrive();
    std::vector<vx::test::Dialog> notices;
    std::vector<std::map<std::wstring, std::string>> afterNotice;
    RunOptions options;
    options.arguments = L"/D=" + kFolder.wstring();
    const RunResult run = wizard::RunWizard(
        [&](HWND window) {
            ASSERT_TRUE(wizard::WaitForPage(window, wizard::Page::Welcome));
            wizard::Click(window, wizard::kMainButton);
            for (int step = 0; step < 2; ++step) {
                const auto notice = wizard::AnswerMessageBox(window);
                ASSERT_TRUE(notice) << "step " << step;
                notices.push_back(*notice);
                ASSERT_TRUE(wizard::WaitForPage(window, wizard::Page::Options)) << wizard::PageName(wizard::ShownPage(window));
                afterNotice.push_back(ListDrive());
                if (step == 0) wizard::Click(window, wizard::kMainButton);  // the options page's own install
            }
            wizard::Click(window, wizard::kCloseButton);
        },
        options);
    ASSERT_EQ(notices.size(), 2u);
    for (const auto& notice : notices) {
        EXPECT_EQ(notice.caption, L"提示信息");
        EXPECT_NE(notice.text.find(L"磁盘空间不足"), std::wstring::npos) << Cp936(notice.text);
    }
    for (const auto& listing : afterNotice) EXPECT_EQ(listing, before);
    EXPECT_EQ(ListDrive(), before);
    EXPECT_EQ(run.exitCode, 3u) << "closed by the player";
}

// An update needs room for the files it changes and adds, not for its whole
// release. Over the base on the drive (6.2 MB of 8): an update that changes
// a 3 MB file is refused before anything is written, exit code 6, as the
// full setup of that release is; one that changes the main program and adds
// a file fits and is applied.
TEST_F(SmallDrive, AnUpdateNeedsRoomForWhatItChangesOnly) {
    const fs::path base = WriteReleaseSetup(L"C:\\Downloads\\Setup-1.2.1120.0.exe", "1.2.1120.0", DataPackage(2, 3 << 20, 30, true));
    const auto release = DataPackage(2, 3 << 20, 30);  // the same parts, the main program of 1.2.1121.0
    const fs::path full = WriteReleaseSetup(L"C:\\Downloads\\Setup-1.2.1121.0.exe", "1.2.1121.0", release);
    auto changed = release;
    changed[1] = BytesEntry(changed[1].name, ContentOf(changed[1]) + "changed");
    const fs::path large = L"C:\\Downloads\\Update-large.exe", small = L"C:\\Downloads\\Update-small.exe";
    EXPECT_EQ(WriteUpdateSetup(large, base, changed, "1.2.1121.0").deltas, 2u);
    auto added = release;
    added.push_back(BytesEntry("data\\note.txt", "new in 1.2.1121.0"));
    EXPECT_EQ(WriteUpdateSetup(small, base, added, "1.2.1121.0").kept, 2u);
    ASSERT_EQ(Install({}, base).exitCode, 0u);
    const auto before = ListDrive();

    RunOptions silent;
    silent.arguments = L"/S /LOG=" + kLog.wstring();
    for (const fs::path& setup : {large, full}) {
        EXPECT_EQ(RunSetup(setup, silent).exitCode, 6u) << setup;
        EXPECT_TRUE(LogSays(L"not enough disk space | E:\\Games\\ZORozizir")) << Cp936(ReadUtf8(kLog));
        EXPECT_EQ(ListDrive(), before);
        EXPECT_EQ(ReadHklm32(L"SOFTWARE\\ZORozizir", L"version"), L"1.2.1120.0");
    }

    EXPECT_EQ(RunSetup(small, silent).exitCode, 0u) << Cp936(ReadUtf8(kLog));
    for (const auto& file : added) EXPECT_TRUE(ReadBytes(kFolder / file.name) == ContentOf(file)) << file.name;
    EXPECT_EQ(ReadHklm32(L"SOFTWARE\\ZORozizir", L"version"), L"1.2.1121.0");
}
