// Complete install runs of the real setup program with unattended packages.
#include <shlobj.h>

#include <gtest/gtest.h>

#include <algorithm>

#include "WinTestSupport.h"

using namespace vx::test;

namespace {
// Every product file in the install folder with the package's bytes;
// config.ini aside, which gets the area.
void ExpectProductFilesInstalled() {
    for (const auto& file : ProductFiles()) {
        if (file.name == "config.ini") continue;
        EXPECT_EQ(ReadBytes(Installed(file.name)), ContentOf(file)) << file.name;
    }
}
}  // namespace

TEST(InstallRun, FreshUnattendedInstallDoesEveryStep) {
    const auto files = ProductFiles();
    MakeSetup(kSetup, files, {'2', "t01:9|t03:345"});
    const RunResult run = RunSetup(kSetup);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, 0u);
    EXPECT_TRUE(run.dialogs.empty());
    EXPECT_FALSE(run.mainWindowShown);

    // Files: bytes and time stamps (local time; the tests run in UTC).
    for (const auto& file : files) {
        if (file.name == "config.ini") continue;  // the area is written into it afterwards
        SCOPED_TRACE(file.name);
        EXPECT_EQ(ReadBytes(Installed(file.name)), ContentOf(file));
        EXPECT_EQ(LastWriteTimeUtc(Installed(file.name)), "2012-11-20 16:55:16");
    }
    EXPECT_EQ(ReadBytes(InstallFolder() / L"Install.log"), ExpectedLog(files));

    // Links: targets and working folders as the shell reads them back.
    const fs::path group = SpecialFolder(CSIDL_PROGRAMS) / L"VEvored";
    const auto start = ReadLink(group / L"启动VEvored.lnk");
    const auto uninstall = ReadLink(group / L"卸载.lnk");
    const auto desktop = ReadLink(SpecialFolder(CSIDL_DESKTOPDIRECTORY) / L"VEvored.lnk");
    ASSERT_TRUE(start && uninstall && desktop);
    EXPECT_EQ(start->target, L"C:\\Program Files\\ZORozizir\\VazErevor.exe");
    EXPECT_EQ(start->workingDirectory, L"C:\\Program Files\\ZORozizir\\");
    EXPECT_EQ(uninstall->target, L"C:\\Program Files\\ZORozizir\\UnInstall.exe");
    EXPECT_EQ(desktop->target, L"C:\\Program Files\\ZORozizir\\VazErevor.exe");
    EXPECT_FALSE(fs::exists(SpecialFolder(CSIDL_APPDATA) / L"Microsoft\\Internet Explorer\\Quick Launch\\VEvored.lnk"));

    // Registry, in the 32-bit view.
    const std::wstring uninstallKey = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\ZORozizir";
    EXPECT_EQ(ReadHklm32(uninstallKey, L"DisplayName"), L"VEvored1.2.1121.0");
    EXPECT_EQ(ReadHklm32(uninstallKey, L"UninstallString"), L"\"C:\\Program Files\\ZORozizir\\UnInstall.exe\"");
    EXPECT_EQ(ReadHklm32(uninstallKey, L"DisplayIcon"), L"C:\\Program Files\\ZORozizir\\VazErevor.exe");
    EXPECT_EQ(ReadHklm32(uninstallKey, L"Publisher"), L"Lorvane");
    EXPECT_EQ(ReadHklm32(uninstallKey, L"DisplayVersion"), L"1.2.1121.0");
    EXPECT_EQ(ReadHklm32(L"SOFTWARE\\ZORozizir", L"path"), L"C:\\Program Files\\ZORozizir");
    EXPECT_EQ(ReadHklm32(L"SOFTWARE\\ZORozizir", L"version"), L"1.2.1121.0");
    EXPECT_EQ(ReadHklm32(L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run", L"ZORozizir"), std::nullopt);

    // The package's config.ini was new, so it is written and gets the area.
    const fs::path config = InstallFolder() / L"config.ini";
    EXPECT_EQ(ReadIni(config, L"zqwebuserInfo", L"areaID"), "9");
    EXPECT_EQ(ReadIni(config, L"game", L"name"), "from-package");

    // Only the main program was started, with "start", from its folder.
    const auto lines = LaunchLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], L"C:\\Program Files\\ZORozizir\\VazErevor.exe|start|C:\\Program Files\\ZORozizir|normal");
}

TEST(InstallRun, ExistingConfigIsKeptAndGetsTheArea) {
    fs::create_directories(InstallFolder());
    WriteBytes(InstallFolder() / L"CONFIG.INI", "[user]\r\nname=player\r\n[zqwebuserInfo]\r\nareaID=5\r\n");
    WriteBytes(InstallFolder() / L"login.ini", "kept");
    auto files = ProductFiles();
    files.push_back(BytesEntry("login.ini", "from package"));
    files.push_back(BytesEntry("zz-after-login.txt", "still right"));
    MakeSetup(kSetup, files, {'2', std::nullopt});

    const RunResult run = RunSetup(kSetup);
    EXPECT_EQ(run.exitCode, 0u);
    const fs::path config = InstallFolder() / L"config.ini";
    EXPECT_EQ(ReadIni(config, L"user", L"name"), "player");
    EXPECT_EQ(ReadIni(config, L"zqwebuserInfo", L"areaID"), "1");  // no area tag
    EXPECT_EQ(ReadIni(config, L"game", L"name"), "<none>");         // the package's copy was skipped
    EXPECT_EQ(ReadBytes(InstallFolder() / L"login.ini"), "kept");
    EXPECT_EQ(ReadBytes(InstallFolder() / L"zz-after-login.txt"), "still right");
    EXPECT_EQ(ReadBytes(InstallFolder() / L"Install.log"), ExpectedLog(files));
}

// While the run is in the middle of writing (stopped by its debugger, the
// test, at an entry), nobody may open the setup file for writing: the bytes
// the stream's checksum proves at its end are the bytes that were written.
TEST(InstallRun, SetupFileCannotBeWrittenDuringTheRun) {
    MakeSetup(kSetup, ProductFiles(), {'2', std::nullopt});
    DWORD openError = 0;
    bool tried = false, opened = false;
    RunOptions options;
    options.onDebugNote = [&](const std::wstring& note, HWND) {
        if (tried || note.rfind(L"entry 3 ", 0) != 0) return;
        tried = true;
        const HANDLE writer = CreateFileW(kSetup.c_str(), GENERIC_WRITE,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                          OPEN_EXISTING, 0, nullptr);
        opened = writer != INVALID_HANDLE_VALUE;
        openError = opened ? 0 : GetLastError();
        if (opened) CloseHandle(writer);
    };
    const RunResult run = RunSetup(kSetup, options);
    ASSERT_TRUE(tried);
    EXPECT_FALSE(opened);
    EXPECT_EQ(openError, static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    EXPECT_EQ(run.exitCode, 0u);
}

// Programs are matched by their file name with letters of either case; a
// name that only begins the same is another program.
TEST(InstallRun, RunningCopiesAreStopped) {
    // They run until the install stops them or the test ends them.
    SetEnvironmentVariableW(L"VX_STANDIN_STAY_MS", L"forever");
    fs::create_directories(L"C:\\running\\upper");
    fs::copy_file(DistPath(L"product\\VazErevor.exe"), L"C:\\running\\VazErevor.exe");
    fs::copy_file(DistPath(L"product\\VazErevor.exe"), L"C:\\running\\upper\\VAZEREVOR.EXE");
    fs::copy_file(DistPath(L"product\\VazErevor.exe"), L"C:\\running\\VAZEREVOR2.exe");
    fs::copy_file(DistPath(L"product\\zqbupd.exe"), L"C:\\running\\zqbupd.exe");
    fs::copy_file(DistPath(L"product\\zqtip.exe"), L"C:\\running\\zqtip.exe");
    ChildProcess first(L"C:\\running\\VazErevor.exe"), upperCase(L"C:\\running\\upper\\VAZEREVOR.EXE");
    ChildProcess lookalike(L"C:\\running\\VAZEREVOR2.exe");
    ChildProcess updater(L"C:\\running\\zqbupd.exe"), other(L"C:\\running\\zqtip.exe");
    SetEnvironmentVariableW(L"VX_STANDIN_STAY_MS", nullptr);
    ASSERT_EQ(WaitForLaunchLines(5).size(), 5u);  // all five are up

    MakeSetup(kSetup, ProductFiles(), {'2', std::nullopt});
    const RunResult run = RunSetup(kSetup);
    EXPECT_EQ(run.exitCode, 0u);
    EXPECT_TRUE(first.WaitForEnd(60000));
    EXPECT_TRUE(upperCase.WaitForEnd(60000));
    EXPECT_TRUE(updater.WaitForEnd(60000));
    // Not programs the install stops.
    EXPECT_FALSE(lookalike.WaitForEnd(0));
    EXPECT_FALSE(other.WaitForEnd(0));
}

// A hidden run stages the payload while its start timer counts. Here the
// tick comes before the staging is done: while the program stands still at
// an entry, the test puts the timer's tick into its queue (the message a
// due timer brings), so the program takes it at its next pump, in the middle
// of the staging. The run starts once the staging is done, exactly once (the
// timer's own tick later finds it switched off), and completes.
TEST(InstallRun, AStartTimerTickDuringTheStagingStartsTheRunOnceAfterIt) {
    MakeSetup(kSetup, ProductFiles(), {'2', std::nullopt});
    bool ticked = false;
    RunOptions options;
    options.arguments = L"/LOG=C:\\run.log";
    options.onDebugNote = [&](const std::wstring& note, HWND) {
        if (ticked || note.rfind(L"entry 2 ", 0) != 0) return;
        // The start timer's window, message-only; the prefix holds no other.
        const HWND timer = FindWindowExW(HWND_MESSAGE, nullptr, L"VxTimerWindow", nullptr);
        ticked = timer && PostMessageW(timer, WM_TIMER, 1, 0);
    };
    const RunResult run = RunSetup(kSetup, options);
    ASSERT_TRUE(ticked);
    EXPECT_EQ(run.exitCode, 0u);
    const auto events = LogEventsOf(L"C:\\run.log");
    EXPECT_EQ(std::count(events.begin(), events.end(), L"install run started | C:\\Program Files\\ZORozizir"), 1)
        << testing::PrintToString(events);
    ExpectProductFilesInstalled();
}

// Another program asks the hidden form to close (as a task list's "close"
// does) in the middle of the run: nobody sees that form, so nobody asked;
// the run goes on and completes.
TEST(InstallRun, ACloseMessageToTheHiddenFormDoesNotEndTheRun) {
    MakeSetup(kSetup, ProductFiles(), {'2', std::nullopt});
    int closeMessages = 0;
    RunOptions options;
    options.onDebugNote = [&](const std::wstring& note, HWND) {
        if (closeMessages > 0 || note.rfind(L"entry 2 ", 0) != 0) return;
        // Taken at the program's next pump; the prefix holds no other such window.
        for (HWND window = nullptr; (window = FindWindowExW(nullptr, window, L"VxWinControl", nullptr));)
            closeMessages += PostMessageW(window, WM_CLOSE, 0, 0) ? 1 : 0;
    };
    const RunResult run = RunSetup(kSetup, options);
    ASSERT_GT(closeMessages, 0);
    EXPECT_FALSE(run.mainWindowShown);
    EXPECT_EQ(run.exitCode, 0u);
    ExpectProductFilesInstalled();
}

struct DamageCase {
    const char* label;
    void (*damage)(const fs::path& setup);
    DWORD exitCode;
    friend void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.label; }
};

class DamagedSetup : public testing::TestWithParam<DamageCase> {};

// A damaged package says so, ends with a failure status and writes nothing.
TEST_P(DamagedSetup, SaysSoAndWritesNothing) {
    MakeSetup(kSetup, ProductFiles(), {'2', "t01:9"});
    GetParam().damage(kSetup);
    const RunResult run = RunSetup(kSetup);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, GetParam().exitCode);
    ASSERT_EQ(run.dialogs.size(), 1u);
    EXPECT_EQ(run.dialogs[0].text.rfind(L"安装文件已损坏或不完整，请重新下载安装程序。", 0), 0u) << run.dialogs[0].text.size();
    EXPECT_FALSE(run.mainWindowShown);
    EXPECT_FALSE(fs::exists(InstallFolder()));
    EXPECT_FALSE(fs::exists(L"C:\\Program Files\\evil.txt"));
    EXPECT_FALSE(ReadHklm32(L"SOFTWARE\\ZORozizir", L"path"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedSetup,
    testing::Values(
        DamageCase{"truncated_download", TruncatePackage, 2},
        DamageCase{"corrupted_stream", CorruptStream, 2},
        DamageCase{"unsafe_name",
                   [](const fs::path& setup) {
                       // The builder refuses such a name: made by hand from a safe one.
                       MakeSetup(setup, {BytesEntry("a.txt", "y"), BytesEntry("zz\\evil.txt", "x")}, {'2', "t01:9"});
                       std::string bytes = ReadBytes(setup);
                       bytes.replace(bytes.rfind("zz\\evil.txt"), 2, "..");
                       WriteBytes(setup, bytes);
                   },
                   2}),
    [](const auto& info) { return std::string(info.param.label); });
