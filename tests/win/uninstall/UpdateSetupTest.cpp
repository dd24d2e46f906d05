// Update setups run by the real setup program: the update from release
// 1.2.1120.0 to 1.2.1121.0, built from the base's full setup as the builder
// plans it (deltas, whole files, unchanged files, a dropped file, a new
// folder, the settings file) on the program for updates, over copies that
// full setups installed.
#include <gtest/gtest.h>

#include "PrefixSnapshot.h"
#include "ReleaseSetups.h"
#include "engine/package/PeVersionResource.h"

using namespace vx::test;
using vx::PackageInput;

namespace {

const std::wstring kProductKey = L"SOFTWARE\\ZORozizir";
const std::wstring kUninstallKey = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\ZORozizir";
const std::string kBase = "1.2.1120.0", kNew = "1.2.1121.0";
const fs::path kLog = L"C:\\logs\\update.log";
const std::string kPlayersConfig = "[zqwebuserInfo]\r\nareaID=1\r\n[game]\r\nname=the player's\r\n";

std::wstring Wide(const std::string& ascii) { return std::wstring(ascii.begin(), ascii.end()); }

// A file a delta serves: the new one has 24 KB inserted and a byte changed.
std::string BigFileOfBase() { return IncompressibleBytes(300000, 7); }
std::string BigFileOfNew() {
    std::string bytes = BigFileOfBase();
    bytes[1000] = static_cast<char>(bytes[1000] ^ 1);
    bytes.insert(150000, IncompressibleBytes(24000, 8));
    return bytes;
}

// The base's files around a given main program (another release's: the
// same files under another version).
std::vector<PackageInput> BaseFilesWith(PackageInput mainProgram) {
    std::vector<PackageInput> files = ProductFiles();
    for (auto& file : files)
        if (file.name == "VazErevor.exe") file = std::move(mainProgram);
    files.push_back(BytesEntry("data\\big.bin", BigFileOfBase()));
    files.push_back(BytesEntry("data\\old.txt", "only the base has it"));
    return files;
}
std::vector<PackageInput> BaseFiles() {
    return BaseFilesWith(FileEntry("VazErevor.exe", VariantPath(L"1.2.1120.0\\VazErevor.exe")));
}
std::vector<PackageInput> NewFiles() {
    std::vector<PackageInput> files = ProductFiles();  // the main program of 1.2.1121.0
    for (auto& file : files) {
        if (file.name == "config.ini") file = BytesEntry(file.name, "[game]\r\nname=from the new release\r\n");
        if (file.name == Cp936(L"说明.txt")) file = BytesEntry(file.name, Cp936(L"新版说明"));
    }
    files.push_back(BytesEntry("data\\big.bin", BigFileOfNew()));
    files.push_back(BytesEntry("new\\added.txt", "new in 1.2.1121.0"));
    return files;
}

fs::path FullSetup(const std::string& release, const std::vector<PackageInput>& files) {
    const fs::path setup = L"C:\\Downloads\\Setup-" + Wide(release) + L".exe";
    return fs::exists(setup) ? setup : WriteReleaseSetup(setup, release, files);
}
fs::path BaseSetup() { return FullSetup(kBase, BaseFiles()); }

// The update as the builder plans it from the base's full setup.
fs::path UpdateSetup() {
    const fs::path setup = L"C:\\Downloads\\Update-" + Wide(kNew) + L".exe";
    if (fs::exists(setup)) return setup;
    const vx::tool::UpdatePlan plan = WriteUpdateSetup(setup, BaseSetup(), NewFiles(), kNew);
    // What the cases below rely on: the big file and the main program as
    // deltas, five files unchanged, one dropped.
    EXPECT_EQ(plan.deltas, 2u);
    EXPECT_EQ(plan.kept, 5u);
    EXPECT_EQ(plan.removed, 1u);
    return setup;
}

// What a test has before its first run: the base's setup and the update
// downloaded, the folder of the runs' logs.
void Downloaded() {
    UpdateSetup();
    fs::create_directories(kLog.parent_path());
}

// The update with one byte flipped inside the big file's delta, where it
// carries the inserted bytes as they are.
fs::path DamagedUpdateSetup() {
    std::string bytes = ReadBytes(UpdateSetup());
    const std::size_t at = bytes.find(IncompressibleBytes(24000, 8).substr(12000, 64));
    if (at == std::string::npos) ADD_FAILURE() << "the delta's inserted bytes are not in the update as they are";
    else bytes[at + 32] = static_cast<char>(bytes[at + 32] ^ 0x20);
    const fs::path setup = L"C:\\Downloads\\Update-damaged.exe";
    WriteBytes(setup, bytes);
    return setup;
}

struct LoggedRun {
    DWORD exitCode;
    std::wstring log;
    std::vector<Dialog> dialogs;
    bool windowShown;
};

// A run with its log, which is then removed: the prefix keeps only what the
// program itself wrote. Unless the player's game runs on, every program the
// run started has ended afterwards.
LoggedRun RunLogged(const fs::path& setup, const std::wstring& switches, RunOptions options = {},
                    bool gameRuns = false) {
    fs::remove(kLog);
    // /D= takes the rest of the line: it comes last.
    options.arguments = L"/LOG=" + kLog.wstring() + L" " + switches;
    const RunResult run = RunSetup(setup, options);
    if (!gameRuns) EXPECT_TRUE(WaitForStartedProgramsToEnd());
    LoggedRun result{run.exitCode, ReadUtf8(kLog), run.dialogs, run.mainWindowShown};
    fs::remove(kLog);
    return result;
}

void Install(const fs::path& setup) { ASSERT_EQ(RunLogged(setup, L"/S").exitCode, 0u) << setup; }

// The base installed silently, then the player's own settings.
void InstallBase() {
    Install(BaseSetup());
    WriteBytes(Installed("config.ini"), kPlayersConfig);
}

// The installed main program, running until it is ended, holding the
// installed file `held` (none when empty) as a game holds its data.
void StartGame(std::optional<ChildProcess>& game, const std::string& held = {}) {
    const std::size_t starts = WaitForLaunchLines(0).size();
    SetEnvironmentVariableW(L"VX_STANDIN_STAY_MS", L"forever");
    if (!held.empty()) SetEnvironmentVariableW(L"VX_STANDIN_HOLD", Installed(held).c_str());
    game.emplace(Installed("VazErevor.exe"));
    SetEnvironmentVariableW(L"VX_STANDIN_STAY_MS", nullptr);
    SetEnvironmentVariableW(L"VX_STANDIN_HOLD", nullptr);
    ASSERT_EQ(WaitForLaunchLines(starts + 1).size(), starts + 1);  // it is up (and holds the file)
}

// Every file and folder below the install folder with its bytes.
std::map<std::wstring, std::string> InstallFolderBytes() {
    std::map<std::wstring, std::string> listing;
    if (!fs::exists(InstallFolder())) return listing;
    for (const auto& item : fs::recursive_directory_iterator(InstallFolder()))
        listing[fs::relative(item.path(), InstallFolder()).wstring()] = item.is_directory() ? "<folder>" : ReadBytes(item.path());
    return listing;
}

// The prefix's files (sizes) and registry, and the install folder's bytes.
struct PrefixState {
    PrefixListing prefix;
    std::map<std::wstring, std::string> installed;
};
PrefixState StateOfPrefix() { return {ListPrefix(false), InstallFolderBytes()}; }
void ExpectUnchanged(const PrefixState& before, const std::string& what) {
    EXPECT_EQ(Cp936(DifferencesBetween(before.prefix, ListPrefix(false))), "") << what;
    EXPECT_TRUE(InstallFolderBytes() == before.installed) << what << ": an installed file changed";
}

std::set<std::wstring> Names(const std::map<std::wstring, std::string>& listing) {
    std::set<std::wstring> names;
    for (const auto& [name, bytes] : listing) names.insert(name);
    return names;
}

// What the install folder holds after the update: the new release's files,
// their folders and Install.log; nothing staged, no mark.
std::set<std::wstring> NamesOfNewRelease() {
    std::set<std::wstring> names{L"Install.log"};
    for (const auto& file : NewFiles()) {
        for (fs::path name = Installed(file.name).lexically_relative(InstallFolder()); !name.empty();
             name = name.parent_path())
            names.insert(name.wstring());
    }
    return names;
}

// The copy is the new release, the player's settings kept.
void ExpectNewRelease() {
    // Compared, not printed: a program's bytes would flood the failure.
    for (const auto& file : NewFiles())
        EXPECT_TRUE(ReadBytes(Installed(file.name)) == (file.name == "config.ini" ? kPlayersConfig : ContentOf(file)))
            << file.name;
    EXPECT_EQ(ReadBytes(InstallFolder() / L"Install.log"), ExpectedLog(NewFiles()));
    EXPECT_EQ(ReadHklm32(kProductKey, L"version"), Wide(kNew));
    EXPECT_EQ(ReadHklm32(kUninstallKey, L"DisplayVersion"), Wide(kNew));
    EXPECT_EQ(Names(InstallFolderBytes()), NamesOfNewRelease()) << "the dropped file, a temporary or the mark stayed";
}

bool Says(const std::wstring& log, const std::wstring& text) { return log.find(text) != std::wstring::npos; }

}  // namespace

// The base installed, the player's settings changed. A file held by a
// program the run does not stop: exit code 10, nothing written. Then the
// update while the game runs, holding that file: the game stopped, every
// file the new release's, the dropped one gone, the settings kept. Run
// again it is current and changes nothing; the uninstall then leaves the
// prefix as it was before the base was installed.
TEST(UpdateSetup, AppliesOverItsBaseIsCurrentThenAndUninstallsWhole) {
    Downloaded();
    const Snapshot before = MachineBeforeTheInstall();
    InstallBase();

    const PrefixState base = StateOfPrefix();
    const HANDLE held = CreateFileW(Installed("data\\big.bin").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    const LoggedRun refused = RunLogged(UpdateSetup(), L"/S");
    CloseHandle(held);
    EXPECT_EQ(refused.exitCode, 10u) << Cp936(refused.log);
    EXPECT_TRUE(Says(refused.log, L"install run failed | Cannot read file") && Says(refused.log, L"data\\big.bin\""))
        << Cp936(refused.log);
    ExpectUnchanged(base, "a file held");

    std::optional<ChildProcess> game;
    StartGame(game, "data\\big.bin");
    if (HasFatalFailure()) return;

    const LoggedRun update = RunLogged(UpdateSetup(), L"/S");
    EXPECT_EQ(update.exitCode, 0u) << Cp936(update.log);
    EXPECT_TRUE(game->WaitForEnd(0));
    EXPECT_TRUE(Says(update.log, L"update from release 1.2.1120.0 to 1.2.1121.0")) << Cp936(update.log);
    ExpectNewRelease();

    const PrefixState updated = StateOfPrefix();
    const LoggedRun again = RunLogged(UpdateSetup(), L"/S");
    EXPECT_EQ(again.exitCode, 0u);
    EXPECT_TRUE(Says(again.log, L"this update's own: nothing to do")) << Cp936(again.log);
    ExpectUnchanged(updated, "the update run again");

    ExpectPurgeLeavesNothing(before);
}

// Copies the update does not start from, one after another in one prefix:
// each run writes nothing (the prefix's files, registry and installed bytes
// as before), stops no program, and its log says why.
TEST(UpdateSetup, RefusesEveryCopyItDoesNotStartFromWritingNothing) {
    std::string program = ReadBytes(VariantPath(L"1.2.1120.0\\VazErevor.exe"));
    vx::WritePeVersion(program, *vx::ParseVersionText("1.2.1119.0"));
    const fs::path otherRelease = FullSetup("1.2.1119.0", BaseFilesWith(BytesEntry("VazErevor.exe", program)));
    std::vector<PackageInput> newerFiles = NewFiles();
    for (auto& file : newerFiles)
        if (file.name == "VazErevor.exe") file = FileEntry(file.name, VariantPath(L"1.2.1122.0\\VazErevor.exe"));
    const fs::path newerRelease = FullSetup("1.2.1122.0", newerFiles);
    Downloaded();
    const std::string bigFile = BigFileOfBase(), tip = ReadBytes(DistPath(L"product\\zqtip.exe"));

    struct Refusal {
        const char* name;
        std::function<void()> arrange;  // the copy the update meets
        fs::path setup;
        std::wstring switches;
        DWORD exitCode;
        std::wstring logSays;
        bool whilePlaying = false;  // the installed main program runs meanwhile
    };
    const std::vector<Refusal> refusals = {
        {"no installed copy", [] {}, UpdateSetup(), L"/S", 9, L"no installed copy to update"},
        {"another release", [&] { Install(otherRelease); }, UpdateSetup(), L"/S", 9,
         L"the installed copy is release 1.2.1119.0; this update makes release 1.2.1121.0 from release 1.2.1120.0"},
        // The full setup of the base updates 1.2.1119.0; from here on the
        // base is installed.
        {"/D= naming another folder", [] { InstallBase(); }, UpdateSetup(), L"/S /D=C:\\Games\\Other", 9,
         L"not to C:\\Games\\Other\\ZORozizir (/D=)"},
        {"a file the player changed", [] { WriteBytes(Installed("data\\big.bin"), BigFileOfBase().substr(1)); },
         UpdateSetup(), L"", 9, L"data\\big.bin: not the file of release 1.2.1120.0 (changed since)", true},
        {"a file the player deleted",
         [&] {
             WriteBytes(Installed("data\\big.bin"), bigFile);
             fs::remove(Installed("zqtip.exe"));
         },
         UpdateSetup(), L"/S", 9, L"zqtip.exe: missing"},
        {"a damaged update", [&] { WriteBytes(Installed("zqtip.exe"), tip); }, DamagedUpdateSetup(), L"/S", 2,
         L"the compressed payload is damaged"},
        {"a newer release", [&] { Install(newerRelease); }, UpdateSetup(), L"/S", 7, L"newer than this update's 1.2.1121.0"},
    };
    for (const Refusal& refusal : refusals) {
        SCOPED_TRACE(refusal.name);
        refusal.arrange();
        if (testing::Test::HasFatalFailure()) return;
        std::optional<ChildProcess> game;
        if (refusal.whilePlaying) StartGame(game);
        if (testing::Test::HasFatalFailure()) return;
        const PrefixState before = StateOfPrefix();
        const LoggedRun run = RunLogged(refusal.setup, refusal.switches, {}, game.has_value());
        if (game) {
            EXPECT_FALSE(game->WaitForEnd(0)) << "the game was stopped for an update that wrote nothing";
            game.reset();
            EXPECT_TRUE(WaitForStartedProgramsToEnd());
        }
        EXPECT_EQ(run.exitCode, refusal.exitCode);
        EXPECT_TRUE(Says(run.log, refusal.logSays)) << Cp936(run.log);
        ExpectUnchanged(before, refusal.name);
        EXPECT_FALSE(run.windowShown);
        // Without /S a message says to run the full setup.
        if (refusal.switches.empty()) {
            ASSERT_EQ(run.dialogs.size(), 1u);
            EXPECT_TRUE(Says(run.dialogs[0].text, L"请运行完整的安装程序")) << Cp936(run.dialogs[0].text);
        } else {
            EXPECT_TRUE(run.dialogs.empty());
        }
    }
}

// A point of the update's run: the note it is ended at.
struct EndCase {
    const char* name;
    const wchar_t* note;
};
void PrintTo(const EndCase& end, std::ostream* out) { *out << end.name; }

class EndedUpdateSetup : public testing::TestWithParam<EndCase> {};

// Ended from outside (as the task manager or a power cut ends it): every
// file is the base's or the new one, and the update run again completes it.
TEST_P(EndedUpdateSetup, LeavesEveryFileBaseOrNewAndARerunCompletesIt) {
    Downloaded();
    InstallBase();
    std::vector<std::wstring> notes;
    bool ended = false;
    RunOptions options;
    options.endAtNote = [&](const std::wstring& note) {
        notes.push_back(note);
        if (ended || note.rfind(GetParam().note, 0) != 0) return false;
        return ended = true;
    };
    const LoggedRun run = RunLogged(UpdateSetup(), L"/S", options);
    ASSERT_TRUE(ended) << "notes seen: " << testing::PrintToString(notes);
    EXPECT_EQ(run.exitCode, kEndedFromOutside);

    const auto base = BaseFiles(), next = NewFiles();
    for (const auto& file : next) {
        if (file.name == "config.ini") continue;
        const auto old = std::find_if(base.begin(), base.end(), [&](const PackageInput& b) { return b.name == file.name; });
        const fs::path path = Installed(file.name);
        if (old == base.end() && !fs::exists(path)) continue;  // new, not in place yet
        const std::string bytes = ReadBytes(path);
        EXPECT_TRUE(bytes == ContentOf(file) || (old != base.end() && bytes == ContentOf(*old))) << file.name;
    }
    EXPECT_EQ(ReadBytes(Installed("config.ini")), kPlayersConfig);
    const fs::path dropped = Installed("data\\old.txt");
    EXPECT_TRUE(!fs::exists(dropped) || ReadBytes(dropped) == "only the base has it");
    const std::string log = ReadBytes(InstallFolder() / L"Install.log");
    EXPECT_TRUE(log == ExpectedLog(base) || log == ExpectedLog(next)) << log;

    // Run again as the product's updater runs it: unattended without /S.
    const LoggedRun rerun = RunLogged(UpdateSetup(), L"");
    EXPECT_EQ(rerun.exitCode, 0u) << Cp936(rerun.log);
    EXPECT_FALSE(rerun.windowShown) << "an update shows no wizard";
    ExpectNewRelease();
}

// Staging (the deltas made, not every file staged); the first replacement
// (nothing replaced yet); amid the replacements (the readme and the big file
// in place, the new folder and the main program not); every file in place
// but Install.log not yet written; after Install.log and the registry, only
// the mark left.
INSTANTIATE_TEST_SUITE_P(Points, EndedUpdateSetup,
                         testing::Values(EndCase{"WhileStaging", L"entry 10 "}, EndCase{"AtTheFirstReplacement", L"commit 1 "},
                                         EndCase{"AmidTheReplacements", L"commit 3 "},
                                         EndCase{"BeforeInstallLog", L"install log"},
                                         EndCase{"AfterInstallLog", L"complete"}),
                         [](const testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

