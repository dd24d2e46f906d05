// The real uninstaller end to end: dist/Install.exe installs, UnInstall.exe
// removes, and the prefix's files and registry are compared with a listing
// taken before the install.
#include <shlobj.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>

#include <gtest/gtest.h>

#include "PrefixSnapshot.h"
#include "WizardWindow.h"
#include "platform/win/Handles.h"

using namespace vx::test;
using namespace wizard;

namespace {

const std::wstring kUninstallKey = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\ZORozizir";
const std::wstring kProductKey = L"SOFTWARE\\ZORozizir";
constexpr Place kKeepSettingsBox{58, 240, 420, 24};

// The uninstaller's window.

HWND WaitForUninstallWindow() {
    HWND window = nullptr;
    WaitUntil([&] {
        window = FindWindowW(nullptr, L"VEvored  卸载向导");
        return window && IsWindowVisible(window);
    }, 60000);
    return window;
}

DWORD ExitCodeOf(const ChildProcess& process) {
    if (!process.WaitForEnd(240000)) return STILL_ACTIVE;
    DWORD code = STILL_ACTIVE;
    GetExitCodeProcess(process.Handle(), &code);
    return code;
}

// Runs a command line as the system's program list would: a quoted program
// and its arguments.
RunResult RunCommandValue(const std::wstring& command, const std::wstring& extra = L"") {
    const std::size_t close = command.find(L'"', 1);
    const fs::path program = command.substr(1, close - 1);
    std::wstring arguments = command.substr(close + 1);
    arguments.erase(0, arguments.find_first_not_of(L' '));
    RunOptions options;
    options.arguments = arguments + extra;
    return RunSetup(program, options);
}

RunOptions Arguments(const std::wstring& arguments) {
    RunOptions options;
    options.arguments = arguments;
    return options;
}

void SilentInstall(const std::wstring& folderArgument) {
    MakeSetup(kSetup, ProductFiles(), {'1', "t01:9"});
    RunOptions options;
    options.arguments = L"/S " + folderArgument;
    const RunResult installed = RunSetup(kSetup, options);
    ASSERT_EQ(installed.exitCode, 0u);
    ASSERT_TRUE(WaitForStartedProgramsToEnd());
}

void WriteText(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    WriteBytes(file, text);
}

}  // namespace

// One install with every choice on, into a folder with blanks and Chinese
// characters, through the wizard; then the uninstall entry's quiet command;
// then files deleted by hand, a reinstall that is a fresh one, and /PURGE.
TEST(Uninstall, LeavesTheMachineAsBeforeTheInstallButThePlayersFiles) {
    const fs::path games = L"C:\\My Games";
    const fs::path chosen = games / L"游戏 目录";
    const fs::path folder = chosen / L"ZORozizir";
    MakeWizardSetup(ProductFiles());
    const Snapshot before = MachineBeforeTheInstall();
    const RunResult installed = RunWizard([&](HWND window) {
        ASSERT_TRUE(WaitForPage(window, Page::Welcome));
        Click(window, kCustomButton);
        ASSERT_TRUE(WaitForPage(window, Page::Options));
        TypePath(window, chosen.wstring());
        ASSERT_TRUE(WaitUntil([&] { return PathText(window) == chosen.wstring(); }));
        for (const Place& box : {kQuickLaunchBox, kAutoStartBox}) Click(window, CheckMark(box));
        Click(window, kMainButton);
        ASSERT_TRUE(WaitForPage(window, Page::Finish, 120000));
        Click(window, kCloseButton);
    });
    ASSERT_EQ(installed.exitCode, 0u);
    ASSERT_TRUE(WaitForStartedProgramsToEnd());
    ASSERT_TRUE(ReadHklm32(L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run", L"ZORozizir")) << "auto-start chosen";
    ASSERT_TRUE(fs::exists(QuickLaunchFolder() / L"VEvored.lnk")) << "quick launch chosen";
    EXPECT_EQ(ReadHklm32(kUninstallKey, L"InstallLocation"), folder.wstring());
    EXPECT_EQ(ReadHklm32(kUninstallKey, L"QuietUninstallString"), L"\"" + (folder / L"UnInstall.exe").wstring() + L"\" /S");

    // The player's own files, and the settings the product writes.
    WriteText(folder / L"save\\slot1.sav", "saved game");
    WriteText(folder / L"login.ini", "[login]\r\nuser=player\r\n");
    const auto quiet = ReadHklm32(kUninstallKey, L"QuietUninstallString");
    ASSERT_TRUE(quiet);
    const RunResult removed = RunCommandValue(*quiet, L" \"/LOG=C:\\uninstall.log\"");
    EXPECT_EQ(removed.exitCode, 0u) << Shown(ReadUtf8(L"C:\\uninstall.log"));
    EXPECT_TRUE(removed.dialogs.empty());
    ASSERT_TRUE(TemporaryCopyGone());
    fs::remove(L"C:\\uninstall.log");
    // The folders the install folder lies in were made by the install too,
    // but they hold the player's saved game now.
    ExpectOnlyAdded(before, {games, chosen, folder, folder / L"save", folder / L"save\\slot1.sav",
                             folder / L"config.ini", folder / L"login.ini"});

    // A fresh install into the same folder (the installed-copy check finds
    // nothing), some of its files deleted by hand, then /PURGE.
    SilentInstall(L"/LOG=C:\\reinstall.log /D=" + chosen.wstring());
    EXPECT_NE(ReadUtf8(L"C:\\reinstall.log").find(L"none (no product key)"), std::wstring::npos);
    fs::remove(L"C:\\reinstall.log");
    EXPECT_EQ(ReadIni(folder / L"config.ini", L"game", L"name"), "from-package");
    fs::remove(folder / L"VazErevor.exe");
    fs::remove_all(folder / L"data");
    const RunResult purged = RunSetup(folder / L"UnInstall.exe", Arguments(L"/S /PURGE"));
    EXPECT_EQ(purged.exitCode, 0u) << "a missing file is no failure";
    ASSERT_TRUE(TemporaryCopyGone());
    ExpectOnlyAdded(before, {games, chosen, folder, folder / L"save", folder / L"save\\slot1.sav"});
}

// Through the window with real input: the settings box unticked with the
// mouse, the uninstall button clicked, the done page closed with Enter.
TEST(Uninstall, ThroughTheWindowWithTheSettingsBoxUnticked) {
    SilentInstall(L"");
    const fs::path folder = InstallFolder();
    WriteText(folder / L"save\\slot1.sav", "saved game");
    WriteText(folder / L"login.ini", "[login]\r\nuser=player\r\n");
    const Pixels doneButton = LoadPng(fs::path(VX_ART_WINE) / L"btn_done_normal.png");
    const POINT centre = Centre(kMainButton);
    ChildProcess uninstaller(folder / L"UnInstall.exe");
    const HWND window = WaitForUninstallWindow();
    ASSERT_TRUE(window);
    Click(window, CheckMark(kKeepSettingsBox));
    Click(window, kMainButton);
    // The done page shows its own button where the uninstall button was.
    const bool done = WaitUntil(
        [&] {
            return Near(CaptureClient(window).At(centre.x, centre.y),
                        doneButton.At(doneButton.width / 2, doneButton.height / 2), 16);
        },
        120000);
    EXPECT_TRUE(done) << "the done page never showed";
    SaveScreenshot(window, L"uninstall-done.png");
    // Keys go to the active window: the header picture is clicked first so
    // that it is the uninstaller's; a key lost while a busy desktop settles
    // is pressed again until the window has closed.
    Click(window, POINT{300, 100});
    EXPECT_TRUE(WaitUntil(
        [&] {
            PressKey(VK_RETURN);
            return uninstaller.WaitForEnd(3000);
        },
        120000))
        << "Enter never closed the done page";
    EXPECT_EQ(ExitCodeOf(uninstaller), 0u);
    EXPECT_TRUE(fs::exists(folder / L"save\\slot1.sav"));
    EXPECT_FALSE(fs::exists(folder / L"config.ini")) << "the box was unticked";
    EXPECT_FALSE(fs::exists(folder / L"login.ini"));
    EXPECT_FALSE(fs::exists(folder / L"VazErevor.exe"));
    EXPECT_FALSE(ReadHklm32(kUninstallKey, L"UninstallString"));
    EXPECT_FALSE(ReadHklm32(kProductKey, L"path"));
}

// Esc on the confirmation page ends without touching anything: exit 3.
TEST(Uninstall, EscOnTheConfirmationPageRemovesNothing) {
    SilentInstall(L"");
    const Snapshot before{FileListing(), RegistryListing()};
    ASSERT_TRUE(before.files.count((InstallFolder() / L"VazErevor.exe").wstring()));
    ChildProcess uninstaller(InstallFolder() / L"UnInstall.exe");
    const HWND window = WaitForUninstallWindow();
    ASSERT_TRUE(window);
    Click(window, POINT{300, 100});  // the header picture: the window has the keyboard
    PressKey(VK_ESCAPE);
    EXPECT_EQ(ExitCodeOf(uninstaller), 3u);
    ASSERT_TRUE(TemporaryCopyGone());
    ExpectOnlyAdded(before, {});
    EXPECT_TRUE(ReadHklm32(kUninstallKey, L"UninstallString"));
}

// The main program running is stopped and its file removed; a file another
// program holds open is scheduled for the next restart: exit code 3010.
TEST(Uninstall, StopsTheProductAndSchedulesAHeldFileForRestart) {
    SilentInstall(L"");
    const fs::path folder = InstallFolder();
    SetEnvironmentVariableW(L"VX_STANDIN_STAY_MS", L"600000");
    ChildProcess running(folder / L"VazErevor.exe");
    SetEnvironmentVariableW(L"VX_STANDIN_STAY_MS", nullptr);
    ASSERT_TRUE(WaitUntil([] { return ProcessRunning(L"VazErevor.exe"); }));
    const fs::path held = folder / L"data\\maps\\one.map";
    const vx::win::UniqueHandle holder(CreateFileW(held.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                                   FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(holder);

    const RunResult run = RunSetup(folder / L"UnInstall.exe", Arguments(L"/S /LOG=C:\\held.log"));
    EXPECT_EQ(run.exitCode, 3010u) << Shown(ReadUtf8(L"C:\\held.log"));
    EXPECT_TRUE(running.WaitForEnd(0)) << "the main program was stopped before its file went";
    EXPECT_FALSE(fs::exists(folder / L"VazErevor.exe"));
    EXPECT_TRUE(fs::exists(held));
    const std::wstring log = ReadUtf8(L"C:\\held.log");
    EXPECT_NE(log.find(L"scheduled for removal at restart"), std::wstring::npos);
    EXPECT_NE(log.find(L"one.map"), std::wstring::npos);
    // The system's list of removals at restart names the held file.
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"System\\CurrentControlSet\\Control\\Session Manager", 0, KEY_READ,
                            &key),
              ERROR_SUCCESS);
    std::wstring pending(65536, L'\0');
    DWORD size = static_cast<DWORD>(pending.size() * sizeof(wchar_t));
    const LSTATUS status =
        RegQueryValueExW(key, L"PendingFileRenameOperations", nullptr, nullptr, reinterpret_cast<BYTE*>(pending.data()), &size);
    RegCloseKey(key);
    ASSERT_EQ(status, ERROR_SUCCESS);
    pending.resize(size / sizeof(wchar_t));
    EXPECT_NE(pending.find(L"one.map"), std::wstring::npos);
    EXPECT_FALSE(ReadHklm32(kUninstallKey, L"UninstallString")) << "removed, once the machine restarts";
}

// What the uninstaller cannot trust removes nothing and says why: an
// Install.log that names anything outside the install folder or a device
// (5), one that is missing, empty or cut short mid-line (6: it cannot say
// what the install wrote), the switches an earlier uninstaller passed to a
// copy of itself, given by hand (5). In the window, a box says it.
TEST(Uninstall, WhatItCannotTrustRemovesNothing) {
    SilentInstall(L"");
    const fs::path folder = InstallFolder();
    const fs::path installLog = folder / L"Install.log";
    const fs::path outside = folder.parent_path() / L"outside.txt";
    WriteText(outside, "not the product's");
    const std::string good = ReadBytes(installLog);
    const struct {
        const char* what;
        std::optional<std::string> log;  // none: Install.log deleted
        std::wstring arguments;
        DWORD exitCode;
        const wchar_t* logSays;
    } cases[] = {
        {"a parent's file", good + "..\\outside.txt\r\n", L"/S", 5, L"Install.log refused | Install.log line"},
        {"a drive's path", good + "C:\\Program Files\\outside.txt\r\n", L"/S", 5, L"Install.log refused"},
        {"a rooted path", good + "\\Program Files\\outside.txt\r\n", L"/S", 5, L"Install.log refused"},
        {"a device", good + "data\\aux.txt\r\n", L"/S", 5, L"Install.log refused"},
        {"missing", std::nullopt, L"/S", 6, L"Install.log refused | missing"},
        {"missing, in the window", std::nullopt, L"", 6, L"Install.log refused | missing"},
        {"empty", std::string(), L"/S", 6, L"Install.log refused | empty"},
        {"cut short mid-line", good.substr(0, good.size() - 4), L"/S", 6, L"Install.log refused | its last line"},
        {"internal switches by hand", good, L"/S \"/_FOLDER=" + folder.wstring() + L"\" /_WAITER=1", 5,
         L"bad command line | unknown switch: /_FOLDER="},
    };
    // Each case is compared once its Install.log is back as the install wrote it.
    const Snapshot before{FileListing(false), RegistryListing(), false};
    ASSERT_TRUE(before.files.count(folder.wstring() + L"\\VazErevor.exe"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.log) WriteBytes(installLog, *c.log);
        else fs::remove(installLog);
        const RunResult run = RunSetup(folder / L"UnInstall.exe", Arguments(c.arguments + L" /LOG=C:\\refused.log"));
        EXPECT_EQ(run.exitCode, c.exitCode);
        if (c.arguments.empty()) {
            ASSERT_EQ(run.dialogs.size(), 1u);
            EXPECT_NE(run.dialogs[0].text.find(L"Install.log"), std::wstring::npos);
        } else {
            EXPECT_TRUE(run.dialogs.empty()) << "silent";
        }
        EXPECT_TRUE(HasEventStarting(LogEventsOf(L"C:\\refused.log"), c.logSays)) << Shown(ReadUtf8(L"C:\\refused.log"));
        ASSERT_TRUE(TemporaryCopyGone());
        fs::remove(L"C:\\refused.log");
        WriteBytes(installLog, good);
        ExpectOnlyAdded(before, {});
    }
    EXPECT_EQ(ReadBytes(outside), "not the product's");
    // The entry stayed: a run with the log restored removes the install.
    EXPECT_EQ(RunSetup(folder / L"UnInstall.exe", Arguments(L"/S")).exitCode, 0u);
    EXPECT_FALSE(fs::exists(folder / L"VazErevor.exe"));
}

// Started from another folder, a relative /LOG= lands there, for both
// programs; /S never shows a box, also for /? and a bad switch, and the log
// asked for is written either way.
TEST(Uninstall, SilentRunsShowNoBoxAndRelativeLogsLandInTheCallersFolder) {
    const fs::path work = L"C:\\work";
    fs::create_directories(work);
    MakeSetup(kSetup, ProductFiles(), {'1', "t01:9"});
    RunOptions setup;
    setup.arguments = L"/S /LOG=setup.log";
    setup.workingFolder = work;
    ASSERT_EQ(RunSetup(kSetup, setup).exitCode, 0u);
    ASSERT_TRUE(WaitForStartedProgramsToEnd());
    EXPECT_TRUE(HasEventStarting(LogEventsOf(work / L"setup.log"), L"exit code | 0"));

    const struct {
        const wchar_t* arguments;
        const wchar_t* log;
        DWORD exitCode;
        const wchar_t* logSays;
    } cases[] = {
        {L"/S /? /LOG=help.log", L"help.log", 0, L"help asked (silent, not shown)"},
        {L"/S /X /LOG=bad.log", L"bad.log", 5, L"bad command line | unknown switch: /X"},
        {L"/S \"/LOG=logs\\uninstall.log\"", L"logs\\uninstall.log", 0, L"file removed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.arguments)));
        RunOptions options = Arguments(c.arguments);
        options.workingFolder = work;
        const RunResult run = RunSetup(InstallFolder() / L"UnInstall.exe", options);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_TRUE(run.dialogs.empty());
        const auto events = LogEventsOf(work / c.log);
        EXPECT_TRUE(HasEventStarting(events, c.logSays)) << Shown(Joined(events));
        EXPECT_TRUE(HasEventStarting(events, L"exit code | " + std::to_wstring(c.exitCode)));
    }
    EXPECT_FALSE(fs::exists(InstallFolder() / L"VazErevor.exe"));
}

// A folder with two new parents: the uninstall removes the three levels the
// install made, also after a repair over the same folder (which found them
// there). Links of the product's names that point elsewhere (another copy,
// a folder whose name only starts the same) stay, and so does the program
// group holding one. A folder the player made before the install stays.
TEST(Uninstall, RemovesTheFoldersItMadeAndOnlyTheLinksIntoItsFolder) {
    const fs::path chosen = L"C:\\New Parent\\Deeper";
    const fs::path folder = chosen / L"ZORozizir";
    MakeSetup(kSetup, ProductFiles(), {'1', "t01:9"});
    const Snapshot before = MachineBeforeTheInstall();
    ASSERT_FALSE(fs::exists(chosen.parent_path()));
    SilentInstall(L"/D=" + chosen.wstring());
    ASSERT_TRUE(fs::exists(folder / L"VazErevor.exe"));
    // A repair: the main program deleted by hand, the same folder again.
    fs::remove(folder / L"VazErevor.exe");
    SilentInstall(L"/D=" + chosen.wstring());
    ASSERT_TRUE(fs::exists(folder / L"VazErevor.exe"));

    const fs::path group = SpecialFolder(CSIDL_PROGRAMS) / L"VEvored";
    const fs::path desktopLink = SpecialFolder(CSIDL_DESKTOPDIRECTORY) / L"VEvored.lnk";
    const fs::path quickLaunchLink = QuickLaunchFolder() / L"VEvored.lnk";
    const fs::path groupLink = group / L"启动VEvored.lnk";
    ASSERT_TRUE(fs::exists(group / L"卸载.lnk"));
    ASSERT_TRUE(WriteLink(desktopLink, L"D:\\Other Copy\\ZORozizir\\VazErevor.exe"));
    ASSERT_TRUE(WriteLink(quickLaunchLink, chosen / L"ZORozizir2\\VazErevor.exe"));
    ASSERT_TRUE(WriteLink(groupLink, L"D:\\Other Copy\\ZORozizir\\VazErevor.exe"));

    const auto quiet = ReadHklm32(kUninstallKey, L"QuietUninstallString");
    ASSERT_TRUE(quiet);
    const RunResult removed = RunCommandValue(*quiet, L" /PURGE \"/LOG=C:\\uninstall.log\"");
    EXPECT_EQ(removed.exitCode, 0u) << Shown(ReadUtf8(L"C:\\uninstall.log"));
    ASSERT_TRUE(TemporaryCopyGone());
    fs::remove(L"C:\\uninstall.log");
    ExpectOnlyAdded(before, {desktopLink, quickLaunchLink, group, groupLink});
    EXPECT_EQ(ReadLink(desktopLink).value_or(LinkInfo{}).target, L"D:\\Other Copy\\ZORozizir\\VazErevor.exe");

    // The player made the install folder, empty, before the install (the
    // other links are gone: an install replaces links of its names).
    for (const fs::path& link : {desktopLink, quickLaunchLink, groupLink}) fs::remove(link);
    fs::remove(group);
    const fs::path own = L"C:\\Shared\\ZORozizir";
    fs::create_directories(own);
    const Snapshot beforeSecond{FileListing(), RegistryListing()};
    SilentInstall(L"/D=" + own.parent_path().wstring());
    ASSERT_TRUE(fs::exists(own / L"VazErevor.exe"));
    EXPECT_EQ(RunSetup(own / L"UnInstall.exe", Arguments(L"/S /PURGE")).exitCode, 0u);
    ASSERT_TRUE(TemporaryCopyGone());
    ExpectOnlyAdded(beforeSecond, {});
}

// Two copies: a later version installed elsewhere took the product's
// entries over. Removing the older copy removes its files and keeps the
// entries, which are the newer copy's; that copy still uninstalls from them.
TEST(Uninstall, AnOlderCopyElsewhereKeepsTheNewerCopysEntries) {
    const fs::path older = L"C:\\Older Games", newer = L"C:\\Newer Games";
    std::vector<vx::PackageInput> olderFiles = ProductFiles();
    for (auto& file : olderFiles)
        if (file.name == "VazErevor.exe") file = FileEntry("VazErevor.exe", VariantPath(L"1.2.1120.0\\VazErevor.exe"));
    MakeSetup(kSetup, olderFiles, {'1', "t01:9"});
    ASSERT_EQ(RunSetup(kSetup, Arguments(L"/S /D=" + older.wstring())).exitCode, 0u);
    ASSERT_TRUE(WaitForStartedProgramsToEnd());
    // /D= over the older release: the new one goes where it is told, the
    // older copy keeps every file as it was, and the product key now names
    // the new copy.
    const auto olderCopy = [&older] {
        std::map<std::wstring, std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(older))
            if (entry.is_regular_file()) files[entry.path().wstring()] = ReadBytes(entry.path());
        return files;
    };
    const auto olderBefore = olderCopy();
    ASSERT_TRUE(olderBefore.count((older / L"ZORozizir\\Install.log").wstring()));
    SilentInstall(L"/D=" + newer.wstring());
    ASSERT_EQ(ReadHklm32(kUninstallKey, L"InstallLocation"), (newer / L"ZORozizir").wstring());
    EXPECT_EQ(ReadHklm32(L"SOFTWARE\\ZORozizir", L"path"), (newer / L"ZORozizir").wstring());
    EXPECT_EQ(ReadHklm32(L"SOFTWARE\\ZORozizir", L"version"), L"1.2.1121.0");
    EXPECT_TRUE(olderCopy() == olderBefore) << "the older copy was touched";
    // The product's own keys and values, with their data.
    const auto productEntries = [] {
        std::set<std::wstring> entries;
        for (const std::wstring& line : RegistryListing())
            if (line.find(L"ZORozizir") != std::wstring::npos || line.find(L"VEvored") != std::wstring::npos)
                entries.insert(line);
        return entries;
    };
    const auto registry = productEntries();
    ASSERT_FALSE(registry.empty());

    EXPECT_EQ(RunSetup(older / L"ZORozizir\\UnInstall.exe", Arguments(L"/S /PURGE")).exitCode, 0u);
    ASSERT_TRUE(TemporaryCopyGone());
    EXPECT_FALSE(fs::exists(older / L"ZORozizir\\VazErevor.exe"));
    EXPECT_TRUE(fs::exists(newer / L"ZORozizir\\VazErevor.exe"));
    EXPECT_EQ(productEntries(), registry) << "the newer copy's entries were touched";

    const auto quiet = ReadHklm32(kUninstallKey, L"QuietUninstallString");
    ASSERT_TRUE(quiet);
    EXPECT_EQ(RunCommandValue(*quiet, L" /PURGE").exitCode, 0u);
    ASSERT_TRUE(TemporaryCopyGone());
    EXPECT_FALSE(ReadHklm32(kUninstallKey, L"InstallLocation"));
    EXPECT_FALSE(fs::exists(newer / L"ZORozizir\\VazErevor.exe"));
}

// The uninstall cut short at each point where it changes the machine (ended
// from outside while it stands still there, as a power cut or the task
// manager ends it), then the uninstall entry's command, whatever it is then,
// run again: the machine is as before the install. The points, in the run's
// order, for an install of two files into two new folder levels.
TEST(Uninstall, CutShortAtAnyStepTheEntryFinishesTheJob) {
    const fs::path games = L"C:\\Cut Games";
    const fs::path folder = games / L"ZORozizir";
    MakeSetup(kSetup,
              {FileEntry("UnInstall.exe", DistPath(L"product\\UnInstall.exe")), BytesEntry("data\\maps\\a.map", "map"),
               BytesEntry("readme.txt", "read me")},
              {'1', std::nullopt});
    const Snapshot before = MachineBeforeTheInstall(false);
    for (const wchar_t* step : {L"file data\\maps\\a.map", L"file readme.txt", L"folders", L"mark", L"file Install.log",
                                L"links", L"product values", L"finishing command", L"file UnInstall.exe", L"level 0",
                                L"level 1", L"entry"}) {
        SCOPED_TRACE(Shown(step));
        ASSERT_EQ(RunSetup(kSetup, Arguments(L"/S /D=" + games.wstring())).exitCode, 0u);
        ASSERT_TRUE(WaitForStartedProgramsToEnd());

        const std::wstring point = L"uninstall step done: " + std::wstring(step);
        bool reached = false;
        RunOptions cut = Arguments(L"/S /PURGE");
        cut.endAtNote = [&](const std::wstring& note) { return reached = reached || note == point; };
        EXPECT_EQ(RunSetup(folder / L"UnInstall.exe", cut).exitCode, kEndedFromOutside);
        ASSERT_TRUE(reached);
        ASSERT_TRUE(TemporaryCopyGone());
        if (const auto quiet = ReadHklm32(kUninstallKey, L"QuietUninstallString")) {
            // The settings file the install wrote goes too; the finishing
            // command takes no switches (the files are gone by then).
            const bool finishing = quiet->find(L"cmd.exe") != std::wstring::npos;
            const RunResult rerun = RunCommandValue(*quiet, finishing ? L"" : L" /PURGE");
            EXPECT_EQ(rerun.exitCode, 0u) << Shown(*quiet);
            ASSERT_TRUE(TemporaryCopyGone());
        }
        ExpectOnlyAdded(before, {});
    }
}

// Installed on a second drive with a file system of its own: the
// uninstaller's running file cannot move to the temporary folder on C:, it
// moves aside on its own drive; no restart is asked for.
TEST(Uninstall, FromASecondDriveNeedsNoRestart) {
    const fs::path drive = L"F:\\";
    if (GetDriveTypeW(drive.c_str()) == DRIVE_NO_ROOT_DIR)
        GTEST_SKIP() << "no drive F: on a file system of its own (see cmake/wine-run.sh)";
    const fs::path games = drive / L"Games";
    MakeSetup(kSetup, ProductFiles(), {'1', "t01:9"});
    const Snapshot before = MachineBeforeTheInstall();
    ASSERT_TRUE(DriveIsEmpty(drive));
    ASSERT_EQ(RunSetup(kSetup, Arguments(L"/S /D=" + games.wstring())).exitCode, 0u);
    ASSERT_TRUE(WaitForStartedProgramsToEnd());
    ASSERT_TRUE(fs::exists(games / L"ZORozizir\\UnInstall.exe"));
    const RunResult run = RunSetup(games / L"ZORozizir\\UnInstall.exe", Arguments(L"/S /PURGE /LOG=C:\\second.log"));
    EXPECT_EQ(run.exitCode, 0u) << Shown(ReadUtf8(L"C:\\second.log"));
    ASSERT_TRUE(TemporaryCopyGone(drive));
    fs::remove(L"C:\\second.log");
    EXPECT_TRUE(DriveIsEmpty(drive));
    ExpectOnlyAdded(before, {});
}
