// Installs on the Windows of players outside China: user folders and install
// folders with names code page 936 cannot write, "/" in /D=, and a program
// that cannot be started. Every step's outcome is in the log.
#include <shlobj.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "WinTestSupport.h"

using namespace vx::test;

namespace {

const fs::path kLog = L"C:\\logs\\setup.log";
const std::wstring kLogSwitch = L"/LOG=C:\\logs\\setup.log";
const std::wstring kMainProgram = L"C:\\Program Files\\ZORozizir\\VazErevor.exe";

std::vector<std::wstring> LogEvents() { return LogEventsOf(kLog); }

// Points one of the user's folders somewhere else, as Windows keeps it.
void SetUserFolder(const wchar_t* name, const fs::path& folder) {
    fs::create_directories(folder);
    for (const wchar_t* key : {L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders",
                               L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders"}) {
        const std::wstring value = folder.wstring();
        ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, key, name, REG_SZ, value.c_str(),
                                  static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t))),
                  ERROR_SUCCESS)
            << name;
    }
}

std::set<fs::path> TopOfDriveC() {
    std::set<fs::path> names;
    for (const auto& entry : fs::directory_iterator(L"C:\\")) names.insert(entry.path());
    return names;
}

}  // namespace

// "Björn Søren" cannot be written in code page 936: his folders get every
// link all the same, and the log names them as they are.
TEST(PlayerWindows, AUserFolderOutsideCodePage936GetsEveryLink) {
    const fs::path user = L"C:\\users\\Bj\u00F6rn S\u00F8ren";
    SetUserFolder(L"Desktop", user / L"Desktop");
    SetUserFolder(L"Programs", user / L"Start Menu\\Programs");
    ASSERT_EQ(SpecialFolder(CSIDL_DESKTOPDIRECTORY), user / L"Desktop");
    ASSERT_EQ(SpecialFolder(CSIDL_PROGRAMS), user / L"Start Menu\\Programs");
    // The setup runs from his downloads, a path outside code page 936 too.
    const fs::path setup = user / L"Downloads\\Setup.exe";
    fs::create_directories(setup.parent_path());
    MakeSetup(setup, ProductFiles(), {'2', "t01:9"});
    RunOptions options;
    options.arguments = kLogSwitch;
    const RunResult run = RunSetup(setup, options);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, 0u);

    const fs::path group = user / L"Start Menu\\Programs\\VEvored";
    const auto desktop = ReadLink(user / L"Desktop\\VEvored.lnk");
    const auto start = ReadLink(group / L"启动VEvored.lnk");
    const auto uninstall = ReadLink(group / L"卸载.lnk");
    ASSERT_TRUE(desktop && start && uninstall);
    EXPECT_EQ(desktop->target, kMainProgram);
    EXPECT_EQ(start->target, kMainProgram);
    EXPECT_EQ(uninstall->target, L"C:\\Program Files\\ZORozizir\\UnInstall.exe");

    const auto events = LogEvents();
    EXPECT_TRUE(HasEventStarting(events, L"setup program started | \"" + setup.wstring() + L"\""))
        << "the command line in UTF-8:\n" << Joined(events);
    for (const fs::path& link : {user / L"Desktop\\VEvored.lnk", group / L"启动VEvored.lnk"})
        EXPECT_TRUE(HasEventStarting(events, L"link | " + link.wstring() + L" | -> ")) << Joined(events);
    EXPECT_FALSE(HasEventStarting(events, L"link FAILED")) << Joined(events);
}

// Windows takes "/" between folders: so does /D=.
TEST(PlayerWindows, AFolderWithForwardSlashesIsUsedAsWindowsWouldUseIt) {
    MakeSetup(kSetup, ProductFiles(), {'2', "t01:9"});
    RunOptions options;
    options.arguments = L"/S " + kLogSwitch + L" /D=C:/Games/x";
    const RunResult run = RunSetup(kSetup, options);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, 0u) << Joined(LogEvents());
    EXPECT_TRUE(fs::exists(L"C:\\Games\\x\\ZORozizir\\VazErevor.exe"));
    EXPECT_EQ(ReadHklm32(L"SOFTWARE\\ZORozizir", L"path"), L"C:\\Games\\x\\ZORozizir");
}

// A folder the product cannot use is refused with the reason in the log, and
// nothing is made on the way.
struct RefusedFolder {
    const char* label;
    std::wstring folderSwitch;
    std::wstring reason;  // part of the log's line
};

void PrintTo(const RefusedFolder& value, std::ostream* out) { *out << value.label; }

class RefusedInstallFolder : public ::testing::TestWithParam<RefusedFolder> {};

TEST_P(RefusedInstallFolder, SaysWhyAndLeavesNothing) {
    MakeSetup(kSetup, ProductFiles(), {'2', "t01:9"});
    const auto before = TopOfDriveC();
    RunOptions options;
    options.arguments = L"/S " + kLogSwitch + L" " + GetParam().folderSwitch;
    const RunResult run = RunSetup(kSetup, options);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, 5u);
    const auto events = LogEvents();
    EXPECT_TRUE(std::any_of(events.begin(), events.end(), [](const std::wstring& e) {
        return e.rfind(L"install folder refused | ", 0) == 0;
    })) << Joined(events);
    EXPECT_NE(Joined(events).find(GetParam().reason), std::wstring::npos) << Joined(events);
    auto after = TopOfDriveC();
    after.erase(L"C:\\logs");
    EXPECT_EQ(after, before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedInstallFolder,
    ::testing::Values(
        RefusedFolder{"characterOutsideCodePage936", L"/D=C:\\Jeux \u00F1",
                      L"\"C:\\Jeux \u00F1\" cannot be used: \"\u00F1\" is not in code page 936"},
        RefusedFolder{"trailingBlanks", L"/D=\"C:\\Games3  \"", L"ends in a blank or a dot"}),
    [](const auto& info) { return std::string(info.param.label); });

// A program that cannot be started is logged as a failure with the system's
// reason, and the run ends as it would have.
TEST(PlayerWindows, AProgramThatCannotBeStartedIsLoggedAsAFailure) {
    auto files = ProductFiles();
    files.erase(std::remove_if(files.begin(), files.end(), [](const vx::PackageInput& f) { return f.name == "VazErevor.exe"; }),
                files.end());
    MakeSetup(kSetup, files, {'2', "t01:9"});
    RunOptions options;
    options.arguments = kLogSwitch;
    const RunResult run = RunSetup(kSetup, options);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, 0u);
    const auto events = LogEvents();
    EXPECT_TRUE(HasEventStarting(events, L"program start FAILED | " + kMainProgram + L" | parameters: "))
        << Joined(events);
    EXPECT_FALSE(HasEventStarting(events, L"program started")) << Joined(events);
}
