// The uninstall run over recorded steps, Install.log's names and folders, and
// the uninstaller's command line.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "uninstall/FinishingCommand.h"
#include "uninstall/InstalledEntries.h"
#include "uninstall/UninstallCommandLine.h"
#include "uninstall/UninstallRun.h"

using namespace vx;

namespace {

// A fake install folder: the files that exist, what each removal answers.
class Recorder final : public UninstallSteps {
public:
    std::set<std::string> files;
    std::map<std::string, Removal> answers;  // by entry; default: removed when present
    std::vector<std::string> steps;

    void StopRunningPrograms() override { steps.push_back("stop"); }
    Removal RemoveFile(const std::string& entry) override {
        steps.push_back("file " + entry);
        if (const auto answer = answers.find(entry); answer != answers.end()) return answer->second;
        return files.erase(entry) ? Removal::Removed : Removal::Missing;
    }
    void RemoveFolderIfEmpty(const std::string& folder, bool atRestart) override {
        steps.push_back("folder " + folder + (atRestart ? " (at restart)" : ""));
    }
    std::set<unsigned> keptLevels;  // levels that hold what the install did not write
    bool RemoveInstallFolderLevel(unsigned level, bool atRestart) override {
        steps.push_back("level " + std::to_string(level) + (atRestart ? " (at restart)" : ""));
        return !keptLevels.count(level);
    }
    void RemoveLinks() override { steps.push_back("links"); }
    void RemoveProductValues() override { steps.push_back("product values"); }
    void MarkFilesRemoved() override { steps.push_back("mark"); }
    void LeaveFinishingCommand(unsigned levels) override { steps.push_back("finishing " + std::to_string(levels)); }
    void RemoveUninstallEntry() override { steps.push_back("entry"); }
    void StepDone(const std::string& step) override { boundaries.push_back(step); }
    std::vector<std::string> boundaries;
    void SetProgress(int percent) override {
        EXPECT_GE(percent, lastPercent);
        lastPercent = percent;
    }
    int lastPercent = 0;
};

const std::vector<std::string> kEntries = {"VazErevor.exe", "UnInstall.exe", "data\\maps\\a.dat", "data\\b.dat",
                                           "config.ini"};

std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// After the listed files: their folders, then the mark before Install.log,
// the finishing command before the uninstaller's own file, the entry last.
const std::vector<std::string> kFolders = {"folder data\\maps", "folder data"};
const std::vector<std::string> kTail = {"mark", "file Install.log", "links", "product values", "finishing 1",
                                        "file UnInstall.exe", "level 0", "entry"};

}  // namespace

TEST(UninstallRun, RemovesTheEntriesThenTheLogAndItselfThenLinksRegistryAndFolders) {
    Recorder run;
    const UninstallReport report = RunUninstall(run, kEntries, true, 1);
    EXPECT_EQ(run.steps, Join(Join({"stop", "file VazErevor.exe", "file data\\maps\\a.dat", "file data\\b.dat"},
                                   kFolders),
                              kTail));
    EXPECT_EQ(report.ExitCode(), kExitRemoved);
    EXPECT_EQ(run.lastPercent, 100);
    // Every step that changes the machine is a point where a run may be cut.
    EXPECT_EQ(run.boundaries,
              (std::vector<std::string>{"file VazErevor.exe", "file data\\maps\\a.dat", "file data\\b.dat", "folders",
                                        "mark", "file Install.log", "links", "product values", "finishing command",
                                        "file UnInstall.exe", "level 0", "entry"}));
}

TEST(UninstallRun, PurgeRemovesBothSettingsFilesListedOrNot) {
    Recorder run;
    const UninstallReport report = RunUninstall(run, kEntries, false, 1);
    EXPECT_EQ(run.steps, Join(Join({"stop", "file VazErevor.exe", "file data\\maps\\a.dat", "file data\\b.dat",
                                    "file config.ini", "file login.ini"},
                                   kFolders),
                              kTail));
    EXPECT_EQ(report.ExitCode(), kExitRemoved);
}

TEST(UninstallRun, OutcomeOfEachKindOfRemoval) {
    const struct {
        const char* what;
        Removal answer;
        int exitCode;
        bool logAndUninstallerRemoved;
        const char* lastStep;
        const char* levelStep;  // none when the folder levels are not tried
    } cases[] = {
        {"already gone", Removal::Missing, kExitRemoved, true, "entry", "level 0"},
        {"in use", Removal::AtRestart, kExitRestartNeeded, true, "entry", "level 0 (at restart)"},
        {"failed", Removal::Failed, kExitFailed, false, "product values", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Recorder run;
        run.answers["data\\b.dat"] = c.answer;
        const UninstallReport report = RunUninstall(run, kEntries, true, 1);
        EXPECT_EQ(report.ExitCode(), c.exitCode);
        const auto has = [&](const std::string& step) {
            return std::find(run.steps.begin(), run.steps.end(), step) != run.steps.end();
        };
        EXPECT_EQ(has("file Install.log"), c.logAndUninstallerRemoved);
        EXPECT_EQ(has("file UnInstall.exe"), c.logAndUninstallerRemoved);
        EXPECT_EQ(has("mark"), c.logAndUninstallerRemoved) << "the mark only once every file went";
        EXPECT_EQ(has("entry"), c.logAndUninstallerRemoved);
        EXPECT_TRUE(has("links"));
        EXPECT_EQ(run.steps.back(), c.lastStep);
        if (c.levelStep) EXPECT_TRUE(has(c.levelStep));
        EXPECT_EQ(report.atRestart.size() + report.failed.size(), c.answer == Removal::Missing ? 0u : 1u);
    }
}

// The folder levels the install made go from the install folder upwards,
// each once empty; the first that stays keeps every one above it.
TEST(UninstallRun, RemovesTheFolderLevelsTheInstallMadeUpToTheFirstThatStays) {
    const struct {
        const char* what;
        unsigned createdLevels;
        std::set<unsigned> kept;
        std::vector<std::string> levelSteps;
    } cases[] = {
        {"install folder was there before", 0, {}, {}},
        {"install folder and two parents made", 3, {}, {"level 0", "level 1", "level 2"}},
        {"a parent holds the player's files", 3, {1}, {"level 0", "level 1"}},
        {"the install folder holds a saved game", 3, {0}, {"level 0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Recorder run;
        run.keptLevels = c.kept;
        RunUninstall(run, kEntries, true, c.createdLevels);
        std::vector<std::string> levelSteps;
        for (const std::string& step : run.steps)
            if (step.rfind("level ", 0) == 0) levelSteps.push_back(step);
        EXPECT_EQ(levelSteps, c.levelSteps);
        EXPECT_EQ(run.steps.back(), "entry");
    }
}

TEST(InstalledEntries, ReadsEveryLineAndRefusesAnyNameOutsideTheFolder) {
    EXPECT_EQ(ParseInstalledEntries("VazErevor.exe\r\ndata\\a.dat\r\n"),
              (std::vector<std::string>{"VazErevor.exe", "data\\a.dat"}));
    for (const char* log : {"a.dat\r\n..\\outside.txt\r\n", "C:\\Windows\\win.ini\r\n", "\\Windows\\win.ini\r\n",
                            "a.dat\r\n\r\nb.dat\r\n", "data\\..\\..\\x\r\n", "a.dat:stream\r\n",
                            "NUL\r\n", "data\\aux.txt\r\n", "config.ini.\r\n", "com1\r\n",
                            "a\\x~1\r\n", "PROGRA~1\\f.txt\r\n"}) {
        SCOPED_TRACE(log);
        EXPECT_THROW(ParseInstalledEntries(log), RefusedInstallLog);
    }
}

TEST(InstalledEntries, FoldersDeepestFirstOnceEachWithDoubleByteNames) {
    // "\xD5\x5C" is one character whose second byte is "\": not a separator.
    EXPECT_EQ(FoldersOfEntries({"a\\b\\c\\x", "a\\y", "A\\B\\z", "\xD5\x5C\\f", "top"}),
              (std::vector<std::string>{"a\\b\\c", "a\\b", "a", "\xD5\x5C"}));
    EXPECT_TRUE(IsSettingsFile("CONFIG.INI"));
    EXPECT_TRUE(IsSettingsFile("login.ini"));
    EXPECT_FALSE(IsSettingsFile("save\\config.ini"));
}

TEST(UninstallCommandLine, SwitchesAndTheirFaults) {
    const struct {
        const wchar_t* line;
        bool good, silent, purge;
    } cases[] = {
        {L"UnInstall.exe", true, false, false},
        {L"\"C:\\Program Files\\ZORozizir\\UnInstall.exe\" /s", true, true, false},
        {L"u.exe -S /purge", true, true, true},
        {L"u.exe /S /KEEPSETTINGS", true, true, false},
        {L"u.exe /PURGE /KEEPSETTINGS", false, false, true},
        {L"u.exe /X", false, false, false},
        {L"u.exe /LOG=", false, false, false},
        // The switches an earlier uninstaller passed to a copy of itself:
        // unknown to this one, whoever passes them.
        {L"u.exe /S /_FOLDER=C:\\Game\\ZORozizir", false, true, false},
        {L"u.exe /_WAITER=12", false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.line)));
        const UninstallCommandLine parsed = ParseUninstallCommandLine(c.line);
        EXPECT_EQ(parsed.Good(), c.good);
        EXPECT_EQ(parsed.switches.silent, c.silent);
        EXPECT_EQ(parsed.switches.purge, c.purge);
    }
}

// A log the install wrote ends with a line break after its last name.
TEST(InstalledEntries, ALogThatCannotBeWholeIsDamaged) {
    EXPECT_EQ(InstallLogDamage("VazErevor.exe\r\ndata\\a.dat\r\n"), "");
    for (const char* text : {"", "VazErevor.exe\r\ndata\\a.d", "VazErevor.exe\r\ndata\\a.dat\r"}) {
        SCOPED_TRACE(text);
        EXPECT_NE(InstallLogDamage(text), "");
    }
    EXPECT_NE(InstallLogDamage(std::string("VazErevor.exe\r\n\0\0\0\0", 19)), "") << "blocks never written";
}

// Should the run be cut short once the uninstaller's file went, the entry
// removes the rest: the file, each folder level once empty, then itself.
TEST(FinishingCommand, RemovesTheFileTheEmptyLevelsThenTheEntry) {
    const std::wstring key = L"\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\ZORozizir";
    EXPECT_EQ(FinishingCommand(L"C:\\windows\\system32", L"D:\\My Games & Co\\ZORozizir\\UnInstall.exe",
                               {L"D:\\My Games & Co\\ZORozizir", L"D:\\My Games & Co"}, key),
              L"\"C:\\windows\\system32\\cmd.exe\" /d /q /v:off /c del /f /q \"D:\\My Games & Co\\ZORozizir\\UnInstall.exe\""
              L" & rd \"D:\\My Games & Co\\ZORozizir\" && rd \"D:\\My Games & Co\""
              L" & if not exist \"D:\\My Games & Co\\ZORozizir\\UnInstall.exe\" \"C:\\windows\\system32\\reg.exe\" delete"
              L" \"HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\ZORozizir\" /f /reg:32");
    EXPECT_EQ(FinishingCommand(L"C:\\windows\\system32", L"C:\\100%PATH%\\ZORozizir\\UnInstall.exe", {}, key),
              std::nullopt);
}
