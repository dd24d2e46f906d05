// The uninstall run over recorded steps, Install.log's names and folders, and
// the uninstaller's command line.
#include <gtest/gtest.h>

#include <map>
#include <set>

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
    void RemoveRegistryEntries(bool keepUninstallEntry) override {
        steps.push_back(keepUninstallEntry ? "registry, entry kept" : "registry");
    }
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

const std::vector<std::string> kAfterFiles = {
    "links", "registry", "folder data\\maps", "folder data", "level 0"};

}  // namespace

TEST(UninstallRun, RemovesTheEntriesThenTheLogAndItselfThenLinksRegistryAndFolders) {
    Recorder run;
    const UninstallReport report = RunUninstall(run, kEntries, true, 1);
    EXPECT_EQ(run.steps, Join({"stop", "file VazErevor.exe", "file data\\maps\\a.dat", "file data\\b.dat",
                               "file UnInstall.exe", "file Install.log"},
                              kAfterFiles));
    EXPECT_EQ(report.ExitCode(), kExitRemoved);
    EXPECT_EQ(run.lastPercent, 100);
}

TEST(UninstallRun, PurgeRemovesBothSettingsFilesListedOrNot) {
    Recorder run;
    const UninstallReport report = RunUninstall(run, kEntries, false, 1);
    EXPECT_EQ(run.steps, Join({"stop", "file VazErevor.exe", "file data\\maps\\a.dat", "file data\\b.dat",
                               "file config.ini", "file login.ini", "file UnInstall.exe", "file Install.log"},
                              kAfterFiles));
    EXPECT_EQ(report.ExitCode(), kExitRemoved);
}

TEST(UninstallRun, OutcomeOfEachKindOfRemoval) {
    const struct {
        const char* what;
        Removal answer;
        int exitCode;
        bool logAndUninstallerRemoved;
        const char* registryStep;
        const char* lastFolderStep;
    } cases[] = {
        {"already gone", Removal::Missing, kExitRemoved, true, "registry", "level 0"},
        {"in use", Removal::AtRestart, kExitRestartNeeded, true, "registry", "level 0 (at restart)"},
        {"failed", Removal::Failed, kExitFailed, false, "registry, entry kept", "level 0"},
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
        EXPECT_TRUE(has(c.registryStep));
        EXPECT_EQ(run.steps.back(), c.lastFolderStep);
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
        EXPECT_EQ(run.steps.back(), c.levelSteps.empty() ? "folder data" : c.levelSteps.back())
            << "after the entries' own folders";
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
        {L"u.exe /_WAITER=12a", false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.line)));
        const UninstallCommandLine parsed = ParseUninstallCommandLine(c.line);
        EXPECT_EQ(parsed.Good(), c.good);
        EXPECT_EQ(parsed.switches.silent, c.silent);
        EXPECT_EQ(parsed.switches.purge, c.purge);
    }
}

TEST(UninstallCommandLine, TheCopysLineCarriesEverySwitchThrough) {
    UninstallSwitches given;
    given.silent = true;
    given.purge = true;
    given.logFile = L"C:\\my logs\\u.log";
    const std::wstring folder = L"C:\\My Games\\游戏\\ZORozizir";
    const UninstallCommandLine parsed = ParseUninstallCommandLine(L"copy.exe " + CommandLineForCopy(given, folder, 77));
    ASSERT_TRUE(parsed.Good()) << testing::PrintToString(parsed.error);
    EXPECT_TRUE(parsed.switches.silent);
    EXPECT_TRUE(parsed.switches.purge);
    EXPECT_EQ(parsed.switches.logFile, given.logFile);
    EXPECT_EQ(parsed.switches.installFolder, folder);
    EXPECT_EQ(parsed.switches.waitingProcess, 77u);
}
