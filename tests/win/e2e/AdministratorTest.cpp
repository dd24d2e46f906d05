// Command-line installs as an administrator's script runs them: switches,
// the install log and the exit codes.
#include <shlobj.h>

#include <algorithm>
#include <cwchar>
#include <map>
#include <sstream>

#include <gtest/gtest.h>

#include "WinTestSupport.h"

using namespace vx::test;

namespace {

const fs::path kLog = L"C:\\logs\\setup.log";
const std::wstring kLogSwitch = L"/LOG=C:\\logs\\setup.log";

std::wstring Wide(const std::string& cp936) {
    const int length = MultiByteToWideChar(936, 0, cp936.data(), static_cast<int>(cp936.size()), nullptr, 0);
    std::wstring wide(length, L'\0');
    MultiByteToWideChar(936, 0, cp936.data(), static_cast<int>(cp936.size()), wide.data(), length);
    return wide;
}

// The log's lines without their time column; the log is UTF-8 with its mark.
std::vector<std::wstring> LogEvents() {
    EXPECT_EQ(ReadUtf8(kLog).rfind(L"\xFEFF", 0), 0u) << "no UTF-8 mark";
    return LogEventsOf(kLog);
}

// The local time now as the log writes it: "YYYY-MM-DD HH:MM:SS.mmm".
std::wstring LocalTimeText() {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    wchar_t text[32];
    swprintf(text, 32, L"%04u-%02u-%02u %02u:%02u:%02u.%03u", now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute,
             now.wSecond, now.wMilliseconds);
    return text;
}

// The log's time column: each line starts with a local time of this form,
// between `from` and `to`, and the times never run backwards.
void ExpectTimesBetween(const std::wstring& from, const std::wstring& to) {
    const std::wstring text = ReadUtf8(kLog);
    const std::wstring form = LocalTimeText();
    std::wstring last = from;
    std::size_t start = 1;  // after the UTF-8 mark
    for (std::size_t end; (end = text.find(L"\r\n", start)) != std::wstring::npos; start = end + 2) {
        const std::wstring line = text.substr(start, end - start);
        ASSERT_GT(line.size(), form.size() + 3) << Cp936(line);
        const std::wstring time = line.substr(0, form.size());
        for (std::size_t i = 0; i < form.size(); ++i)
            ASSERT_EQ(iswdigit(time[i]) != 0, iswdigit(form[i]) != 0) << Cp936(line);
        EXPECT_EQ(line.substr(form.size(), 3), L" | ") << Cp936(line);
        EXPECT_GE(time, last) << Cp936(line);
        EXPECT_LE(time, to) << Cp936(line);
        last = time;
    }
}

bool HasEvent(const std::vector<std::wstring>& events, const std::wstring& event) {
    return std::find(events.begin(), events.end(), event) != events.end();
}

// Nothing of the product was started: no stand-in logged a start, and none
// is still starting up (a program is a process once the start returned).
void ExpectNothingStarted() {
    for (const wchar_t* program : {L"VazErevor.exe", L"zqtip.exe"}) EXPECT_FALSE(ProcessRunning(program)) << program;
    EXPECT_TRUE(LaunchLines().empty());
}

// Every file below `folder` with its bytes.
std::map<fs::path, std::string> FilesBelow(const fs::path& folder) {
    std::map<fs::path, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file()) files[fs::relative(entry.path(), folder)] = ReadBytes(entry.path());
    return files;
}

}  // namespace

// /D= decides the folder even over an older installed copy, which stays as
// it was; the product key then names the new copy.
TEST(Administrator, SilentInstallIntoAFolderWithBlanksOnAnotherDriveBesideAnOlderCopy) {
    const fs::path older = L"C:\\Games\\ZORozizir";
    fs::create_directories(older / L"save");
    fs::copy_file(VariantPath(L"1.2.1120.0\\VazErevor.exe"), older / L"VazErevor.exe");
    WriteBytes(older / L"save\\slot1.sav", "the player's game");
    WriteHklm32(L"SOFTWARE\\ZORozizir", L"path", older.wstring());
    const auto olderFiles = FilesBelow(older);
    const auto files = ProductFiles();
    MakeSetup(kSetup, files, {'1', "t01:9"});  // a wizard package: /S alone hides it
    const fs::path folder = L"D:\\My Games\\ZORozizir";
    RunOptions options;
    options.arguments = L"/S " + kLogSwitch + L" /D=D:\\My Games";
    const std::wstring before = LocalTimeText();
    const RunResult run = RunSetup(kSetup, options);
    const std::wstring after = LocalTimeText();

    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, 0u);
    EXPECT_TRUE(run.dialogs.empty());
    EXPECT_FALSE(run.mainWindowShown);
    ExpectNothingStarted();
    for (const auto& file : files) {
        if (file.name == "config.ini") continue;  // the area is written into it afterwards
        EXPECT_EQ(ReadBytes(folder / Wide(file.name)), ContentOf(file)) << file.name;
    }
    EXPECT_FALSE(fs::exists(L"C:\\Program Files\\ZORozizir"));
    EXPECT_EQ(ReadHklm32(L"SOFTWARE\\ZORozizir", L"path"), folder.wstring());
    EXPECT_EQ(ReadHklm32(L"SOFTWARE\\ZORozizir", L"version"), L"1.2.1121.0");
    EXPECT_EQ(FilesBelow(older), olderFiles) << "the older copy was touched";
    const auto desktop = ReadLink(SpecialFolder(CSIDL_DESKTOPDIRECTORY) / L"VEvored.lnk");
    ASSERT_TRUE(desktop);
    EXPECT_EQ(desktop->target, L"D:\\My Games\\ZORozizir\\VazErevor.exe");

    const auto events = LogEvents();
    SCOPED_TRACE(Joined(events));
    for (const auto& file : files)
        EXPECT_TRUE(HasEvent(events, L"file written | " + folder.wstring() + L"\\" + Wide(file.name))) << file.name;
    EXPECT_TRUE(HasEvent(events, L"file written | D:\\My Games\\ZORozizir\\Install.log"));
    EXPECT_TRUE(HasEventStarting(events, L"decision | silent install"));
    EXPECT_TRUE(HasEventStarting(events, L"link | "));
    EXPECT_TRUE(HasEvent(events, L"registry | HKLM\\SOFTWARE\\ZORozizir : path | D:\\My Games\\ZORozizir"));
    EXPECT_TRUE(HasEvent(events, L"no program started | silent install"));
    EXPECT_FALSE(HasEventStarting(events, L"program started"));
    EXPECT_EQ(events.back(), L"exit code | 0 | installed");
    ExpectTimesBetween(before, after);
}

// A file another program holds open stops the run before anything is
// replaced: exit code 10, no box, the file and the system's reason in the log.
TEST(Administrator, SilentInstallWithALockedFileFailsWithoutABox) {
    const auto files = ProductFiles();
    const fs::path folder = L"C:\\Program Files\\ZORozizir";
    fs::create_directories(folder / L"data\\maps");
    const fs::path locked = folder / L"data\\maps\\one.map";
    WriteBytes(locked, "old");
    const HANDLE lock = CreateFileW(locked.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(lock, INVALID_HANDLE_VALUE);
    MakeSetup(kSetup, files, {'2', std::nullopt});

    RunOptions options;
    options.arguments = L"/S " + kLogSwitch;
    const RunResult run = RunSetup(kSetup, options);
    CloseHandle(lock);

    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, 10u);
    EXPECT_TRUE(run.dialogs.empty());
    EXPECT_EQ(ReadBytes(locked), "old");
    for (const auto& file : files) {
        if (file.name != "data\\maps\\one.map") {
            EXPECT_FALSE(fs::exists(folder / Wide(file.name))) << file.name;
        }
    }
    ExpectNothingStarted();

    const auto events = LogEvents();
    SCOPED_TRACE(Joined(events));
    // The file and the system's reason (a sharing violation is error 32).
    EXPECT_TRUE(HasEventStarting(events, L"file FAILED | " + locked.wstring() + L" | "));
    const auto failed = std::find_if(events.begin(), events.end(),
                                     [](const std::wstring& e) { return e.rfind(L"file FAILED", 0) == 0; });
    ASSERT_NE(failed, events.end());
    EXPECT_NE(failed->find(L"(error 32)"), std::wstring::npos);
    EXPECT_TRUE(HasEventStarting(events, L"message (silent, not shown) | "));
    EXPECT_FALSE(HasEventStarting(events, L"file written | "));
    EXPECT_EQ(events.back().rfind(L"exit code | 10 | ", 0), 0u);
}

namespace {

struct ExitCase {
    const char* label;
    void (*prepare)();
    std::wstring arguments;
    DWORD exitCode;
    std::size_t boxes;
    const wchar_t* logEvent;  // the line that says why, at its start
    friend void PrintTo(const ExitCase& c, std::ostream* os) { *os << c.label; }
};

void ProductSetup(std::optional<char> mode) { MakeSetup(kSetup, ProductFiles(), {mode, "t01:9"}); }

// Installed with /S before; the second run finds it current.
void CurrentCopy() {
    ProductSetup('2');
    RunOptions options;
    options.arguments = L"/S";
    ASSERT_EQ(RunSetup(kSetup, options).exitCode, 0u);
    fs::remove(L"C:\\Program Files\\ZORozizir\\Install.log");
}

void TruncatedSetup() {
    ProductSetup('2');
    TruncatePackage(kSetup);
}

// Lengths and names are right; only the zlib stream is damaged, which the
// run finds while inflating.
void CorruptedStream() {
    ProductSetup('2');
    CorruptStream(kSetup);
}

}  // namespace

class ExitCodeOf : public testing::TestWithParam<ExitCase> {};

TEST_P(ExitCodeOf, ARunTellsItsOutcome) {
    const ExitCase& c = GetParam();
    c.prepare();
    RunOptions options;
    options.arguments = c.arguments;
    const RunResult run = RunSetup(kSetup, options);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, c.exitCode);
    EXPECT_EQ(run.dialogs.size(), c.boxes);
    EXPECT_FALSE(run.mainWindowShown);
    ExpectNothingStarted();
    // 8: nothing was installed, and the current copy stays where it is.
    if (c.exitCode == 8) {
        EXPECT_EQ(ReadHklm32(L"SOFTWARE\\ZORozizir", L"path"), L"C:\\Program Files\\ZORozizir");
        EXPECT_FALSE(fs::exists(L"C:\\Elsewhere"));
    } else if (c.exitCode != 0) {
        EXPECT_EQ(ReadHklm32(L"SOFTWARE\\ZORozizir", L"path"), std::nullopt);
    }
    if (!c.logEvent) return;
    const auto events = LogEvents();
    SCOPED_TRACE(Joined(events));
    EXPECT_TRUE(HasEventStarting(events, c.logEvent));
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().rfind(L"exit code | " + std::to_wstring(c.exitCode) + L" | ", 0), 0u);
}

namespace {
// Another copy holds the single-instance mutex: the handle stays open until
// the test process ends.
void SecondInstance() {
    ProductSetup('2');
    ASSERT_NE(CreateMutexW(nullptr, FALSE, L"VEvored安装包"), nullptr);
}
}  // namespace

INSTANTIATE_TEST_SUITE_P(
    Cases, ExitCodeOf,
    testing::Values(
        ExitCase{"current_copy", CurrentCopy, L"/S " + kLogSwitch, 0, 0,
                 L"decision | the installed copy is current: nothing to do"},
        // /D= naming the folder the current copy is in, or another one: the
        // decision is the same (nothing to do), the exit code tells which.
        ExitCase{"current_copy_same_folder", CurrentCopy, L"/S " + kLogSwitch + L" /D=C:\\Program Files", 0, 0,
                 L"decision | the installed copy is current: nothing to do"},
        ExitCase{"current_copy_elsewhere", CurrentCopy, L"/S " + kLogSwitch + L" /D=C:\\Elsewhere", 8, 0,
                 L"nothing installed | this release is already installed in C:\\Program Files\\ZORozizir, not in"
                 L" C:\\Elsewhere\\ZORozizir"},
        ExitCase{"damaged_package", TruncatedSetup, L"/S " + kLogSwitch, 2, 0, L"package check failed | "},
        ExitCase{"corrupted_stream", CorruptedStream, L"-s " + kLogSwitch, 2, 0, L"install run failed | "},
        // The /LOG= file may be the running copy's: see SecondCopyLeavesTheLogAlone.
        ExitCase{"second_instance", SecondInstance, L"/S " + kLogSwitch, 4, 0, nullptr},
        ExitCase{"relative_folder", [] { ProductSetup('2'); }, L"/S " + kLogSwitch + L" /D=Games", 5, 0,
                 L"install folder refused | "},
        ExitCase{"missing_drive", [] { ProductSetup('2'); }, L"/S " + kLogSwitch + L" /D=Q:\\Games", 5, 0,
                 L"install folder refused | cannot create Q:\\Games\\ZORozizir"},
        ExitCase{"refused_folder_shown", [] { ProductSetup('1'); }, L"/D=Games", 5, 1, nullptr},
        ExitCase{"unknown_switch", [] { ProductSetup('2'); }, L"/S /X " + kLogSwitch, 5, 0,
                 L"bad command line | unknown switch: /X"},
        ExitCase{"unknown_switch_shown", [] { ProductSetup('2'); }, L"/VERYSILENT", 5, 1, nullptr},
        ExitCase{"log_cannot_be_created", [] { ProductSetup('2'); }, L"/S /LOG=Q:\\logs\\setup.log", 5, 0, nullptr},
        ExitCase{"log_cannot_be_created_shown", [] { ProductSetup('2'); }, L"/LOG=Q:\\logs\\setup.log", 5, 1,
                 nullptr},
        ExitCase{"help", [] { ProductSetup('2'); }, L"/?", 0, 1, nullptr},
        ExitCase{"silent_help", [] { ProductSetup('2'); }, L"/S /? " + kLogSwitch, 0, 0,
                 L"help asked (silent, not shown)"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(Administrator, SecondCopyLeavesTheLogAlone) {
    SecondInstance();
    fs::create_directories(kLog.parent_path());
    WriteBytes(kLog, "the first copy's log");
    RunOptions options;
    options.arguments = L"/S " + kLogSwitch;
    const RunResult run = RunSetup(kSetup, options);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, 4u);
    EXPECT_EQ(ReadBytes(kLog), "the first copy's log");
}

// The /? box names every switch and every exit code, each at the start of
// a line of its own.
TEST(Administrator, HelpBoxListsTheSwitchesAndExitCodes) {
    ProductSetup('2');
    RunOptions options;
    options.arguments = L"/?";
    const RunResult run = RunSetup(kSetup, options);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, 0u);
    ASSERT_EQ(run.dialogs.size(), 1u);
    std::vector<std::wstring> lines;
    std::wistringstream text(run.dialogs[0].text);
    for (std::wstring line; std::getline(text, line);) lines.push_back(line);
    const auto hasLineStarting = [&](const std::wstring& start, const wchar_t* then) {
        return std::any_of(lines.begin(), lines.end(), [&](const std::wstring& line) {
            return line.rfind(start, 0) == 0 && line.size() > start.size() && std::wcschr(then, line[start.size()]);
        });
    };
    for (const wchar_t* item : {L"/S", L"/D=", L"/LOG=", L"/?"})
        EXPECT_TRUE(hasLineStarting(item, L" \t<")) << Cp936(item) << "\n" << Cp936(run.dialogs[0].text);
    for (int code : {0, 1, 2, 3, 4, 5, 6, 8, 10})
        EXPECT_TRUE(hasLineStarting(std::to_wstring(code), L" \t")) << code << "\n" << Cp936(run.dialogs[0].text);
}

TEST(Administrator, CancelledWizardWritesItsLogAndEndsWith3) {
    ProductSetup('1');
    RunOptions options;
    options.arguments = kLogSwitch + L" /D=D:\\Spiele";
    options.onMainWindow = [](HWND window) {
        // The window system's close: the user ends the wizard before installing.
        PostMessageW(window, WM_CLOSE, 0, 0);
        return true;
    };
    const RunResult run = RunSetup(kSetup, options);
    ASSERT_FALSE(run.timedOut);
    EXPECT_TRUE(run.mainWindowShown);
    EXPECT_EQ(run.exitCode, 3u);
    EXPECT_FALSE(fs::exists(L"D:\\Spiele\\ZORozizir"));  // the wizard creates its folder only to install
    const auto events = LogEvents();
    SCOPED_TRACE(Joined(events));
    EXPECT_TRUE(HasEvent(events, L"decision | wizard shown"));
    EXPECT_TRUE(HasEvent(events, L"install folder from the command line | D:\\Spiele\\ZORozizir"));
    EXPECT_EQ(events.back(), L"exit code | 3 | cancelled by the user");
}
