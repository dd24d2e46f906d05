// The extraction over a fake window and a fake file system: what only timed
// runs under Wine could show before (the keep rule, Install.log, going on
// after a failed entry, cancel before the next entry, the progress values,
// and a damaged stream found before anything is written).
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <set>

#include "FakeInstall.h"
#include "PackageFixture.h"
#include "base/PackageError.h"
#include "base/AnsiText.h"
#include "engine/Extraction.h"
#include "engine/InstallRun.h"
#include "engine/SpaceNeeded.h"
#include "engine/package/PackageLayout.h"

using namespace vx;
using namespace vx::test;

namespace {

constexpr char kFailed[] = "覆盖失败";

const std::string& Content(const PackageInput& file) { return std::get<std::string>(file.content); }

// Nine entries, the number of the example package; one spans several
// inflate chunks so entries cross chunk borders.
std::vector<PackageInput> NineFiles() {
    std::string big(3 * 1024 * 1024 + 17, '\0');
    for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>((i * 7919) >> 5);
    return {File("VazErevor.exe", "MZ main program"), File("config.ini", "[new]\r\n"),
            File("empty.dat", ""),                    File("data\\big.pak", big),
            File("LOGIN.INI", "new login"),           File("data\\config.ini", "sub"),
            File("zqtip.exe", "MZ tip"),              File("UnInstall.exe", "MZ un"),
            File("readme.txt", "the last one")};
}

std::string Log(const std::vector<PackageInput>& files) {
    std::string log;
    for (const auto& file : files) log += file.name + "\r\n";
    return log;
}

struct Install {
    FakeHost host;
    FakeFiles disk;
    std::string setup;
    explicit Install(const std::vector<PackageInput>& files = NineFiles()) : setup(SetupBytes(files)) {}
    void Extract() {
        auto source = Source(setup);
        ExtractPayload(source, host, disk);
    }
};

// An older copy of every entry in place, as an update finds it; without the
// player's settings files, which the keep rule would keep.
void PutOlderCopy(FakeFiles& disk, const std::vector<PackageInput>& files) {
    disk.folders = {kFolder, In("data")};
    for (const auto& file : files) {
        const std::string upper = AsciiUpper(file.name);
        if (upper != "CONFIG.INI" && upper != "LOGIN.INI") disk.files[In(file.name)] = "old " + file.name;
    }
}

// What a run leaves: the files and the folders.
using DiskState = std::pair<std::map<std::string, std::string>, std::set<std::string>>;
DiskState StateOf(const FakeFiles& disk) { return {disk.files, disk.folders}; }

bool HasTemporaries(const FakeFiles& disk) {
    for (const auto& [file, bytes] : disk.files)
        if (file.find(kStagingFolderName) != std::string::npos) return true;
    for (const auto& folder : disk.folders)
        if (folder.find(kStagingFolderName) != std::string::npos) return true;
    return false;
}

std::optional<PackageFault> FaultOf(Install& run) {
    try {
        run.Extract();
    } catch (const PackageError& error) {
        return error.Fault();
    }
    return std::nullopt;
}

}  // namespace

TEST(Extraction, CompleteRunWritesEveryEntryThenInstallLog) {
    const auto files = NineFiles();
    Install run(files);
    run.Extract();
    for (const auto& file : files) {
        EXPECT_EQ(run.disk.files[In(file.name)], Content(file)) << file.name;
        EXPECT_EQ(run.disk.stamps[In(file.name)], file.stamp) << file.name;
    }
    EXPECT_EQ(run.disk.files[In("Install.log")], Log(files));
    EXPECT_TRUE(run.disk.folders.count(In("data"))) << "the sub-folder of an entry is created";
    EXPECT_TRUE(run.host.messages.empty());
    EXPECT_FALSE(HasTemporaries(run.disk));
}

TEST(Extraction, ProgressBeforeEachOfNineEntries) {
    Install run;
    run.Extract();
    EXPECT_EQ(run.host.progress, (std::vector<int>{0, 11, 22, 33, 44, 56, 67, 78, 89}));
}

// Existing settings files at the top of the folder survive, in any letter
// case; the one in a sub-folder is overwritten; each kept entry's bytes are
// skipped so the next entry is still right.
TEST(Extraction, KeepRule) {
    struct Case {
        const char* existing;  // below the install folder
        bool kept;
    };
    const Case cases[] = {
        {"config.ini", true}, {"LOGIN.INI", true}, {"data\\config.ini", false}, {"VazErevor.exe", false}};
    for (const auto& c : cases) {
        const auto files = NineFiles();
        Install run(files);
        run.disk.files[In(c.existing)] = "old";
        run.disk.folders.insert(FakeFiles::Bare(FolderPart(In(c.existing))));
        run.Extract();
        for (const auto& file : files) {
            const bool isExisting = In(file.name) == In(c.existing);
            const std::string expected = isExisting && c.kept ? "old" : Content(file);
            EXPECT_EQ(run.disk.files[In(file.name)], expected) << c.existing << " / " << file.name;
        }
        EXPECT_EQ(run.disk.files[In("Install.log")], Log(files)) << "kept entries are listed too";
    }
}

TEST(Extraction, KeptNamesFoldAsciiCaseOnly) {
    const std::vector<PackageInput> files = {File("Config.Ini", "new"), File("LoGiN.iNi", "new"),
                                             File("config.ini.bak", "new"), File("next.dat", "next")};
    Install run(files);
    for (const auto& file : files) run.disk.files[In(file.name)] = "old";
    run.Extract();
    EXPECT_EQ(run.disk.files[In("Config.Ini")], "old");
    EXPECT_EQ(run.disk.files[In("LoGiN.iNi")], "old");
    EXPECT_EQ(run.disk.files[In("config.ini.bak")], "new");
    EXPECT_EQ(run.disk.files[In("next.dat")], "next");
}

// An entry whose target is locked (it cannot be replaced), or whose write
// fails halfway through, is reported with a box and skipped: the older file
// stays, its temporary goes, and every later entry gets its own bytes.
TEST(Extraction, GoesOnAfterAFailedEntryWithTheNextEntrysBytes) {
    enum class Failure { Replace, Write, Flush };
    for (const Failure failure : {Failure::Replace, Failure::Write, Failure::Flush}) {
        const auto files = NineFiles();
        Install run(files);
        PutOlderCopy(run.disk, files);
        const std::string big = In("data\\big.pak");
        const std::string bigTemporary = Staged("data\\big.pak"), tipTemporary = Staged("zqtip.exe");
        if (failure == Failure::Write) run.disk.breakWrite = {bigTemporary, tipTemporary};
        if (failure == Failure::Flush) run.disk.breakFlush = {{bigTemporary, false}, {tipTemporary, false}};
        if (failure == Failure::Replace) run.disk.refuse = {big, In("zqtip.exe")};
        const int row = static_cast<int>(failure);
        run.Extract();
        EXPECT_TRUE(run.disk.touchedWhileOpen.empty()) << row;
        ASSERT_EQ(run.host.messages.size(), 2u) << row;
        EXPECT_EQ(run.host.messages[0].text, big + kFailed);
        EXPECT_EQ(run.host.messages[0].caption, "系统提示");
        EXPECT_EQ(run.host.messages[0].kind, MessageKind::Warning);
        EXPECT_EQ(run.host.messages[1].text, In("zqtip.exe") + kFailed);
        EXPECT_EQ(run.host.debugOutput.size(), 2u);
        for (const auto& file : files) {
            const bool failed = file.name == "data\\big.pak" || file.name == "zqtip.exe";
            EXPECT_EQ(run.disk.files[In(file.name)], failed ? "old " + file.name : Content(file)) << file.name;
        }
        EXPECT_EQ(run.disk.files[In("Install.log")], Log(files)) << "failed entries are listed too";
        EXPECT_FALSE(HasTemporaries(run.disk)) << row;
    }
}

TEST(Extraction, EntryWithoutStampIsReportedAndSkipped) {
    auto files = NineFiles();
    Install run(files);
    // Cut the stamp field off the line of zqtip.exe in the manifest.
    const std::string line = "zqtip.exe|/build/product|6|" + std::to_string(files[6].stamp);
    const auto at = run.setup.find(line);
    ASSERT_NE(at, std::string::npos);
    const std::string shorter = "zqtip.exe|/build/product|6|" + std::string(line.size() - 27, '|');
    run.setup.replace(at, line.size(), shorter);
    run.Extract();
    ASSERT_EQ(run.host.messages.size(), 1u);
    EXPECT_EQ(run.host.messages[0].text, In("zqtip.exe") + kFailed);
    EXPECT_EQ(run.disk.files.count(In("zqtip.exe")), 0u);
    EXPECT_EQ(run.disk.files[In("UnInstall.exe")], "MZ un");
}

// A cancel clicked during the pump of entry k stops before entry k is
// written, and keeps what was there: a first install leaves no file and no
// folder of its own, an update leaves the older copy whole. No error.
TEST(Extraction, CancelBeforeAnEntryKeepsWhatWasThere) {
    for (const bool update : {false, true}) {
        for (int k = 1; k <= 9; ++k) {
            const auto files = NineFiles();
            Install run(files);
            if (update) PutOlderCopy(run.disk, files);
            const DiskState before = StateOf(run.disk);
            run.host.onPump = [k](FakeHost& host) {
                if (host.progress.size() == static_cast<std::size_t>(k)) host.cancelled = true;
            };
            run.Extract();
            EXPECT_EQ(run.host.LastEntry(), k) << k;  // its note came, its bytes did not
            EXPECT_EQ(StateOf(run.disk), before) << "update " << update << ", cancelled at entry " << k;
            EXPECT_TRUE(run.disk.moves.empty()) << k;
        }
    }
}

// A cancel at any pump of the run, also one that paces the writing of an
// entry (it finishes the entry's temporary first), replaces nothing.
TEST(Extraction, CancelAtAnyPumpReplacesNothing) {
    Install counting;
    counting.Extract();
    ASSERT_GT(counting.host.pumps, 9) << "pacing pumps inside the big entry";
    for (int p = 1; p <= counting.host.pumps; ++p) {
        const auto files = NineFiles();
        Install run(files);
        PutOlderCopy(run.disk, files);
        const DiskState before = StateOf(run.disk);
        run.host.onPump = [p](FakeHost& host) {
            if (host.pumps == p) host.cancelled = true;
        };
        run.Extract();
        EXPECT_EQ(StateOf(run.disk), before) << "cancelled at pump " << p;
    }
}

// Damage anywhere in the stream (a cut download, a flipped byte, a wrong
// checksum) ends the run as a damaged package before anything is replaced:
// the temporaries written so far are removed, a first install leaves
// nothing, an update leaves the older copy whole.
TEST(Extraction, DamagedStreamReplacesNothing) {
    const std::string intact = SetupBytes(NineFiles());
    auto intactSource = Source(intact);
    const auto location = LocatePackage(intactSource);
    const std::size_t stream = location.PayloadOffset() + 4;
    const std::size_t streamEnd = location.PayloadOffset() + location.PayloadLength();
    struct Case {
        const char* what;
        std::size_t at;
    };
    const Case cases[] = {{"header", stream}, {"first block", stream + 40}, {"middle", (stream + streamEnd) / 2},
                          {"checksum", streamEnd - 1}};
    for (const bool update : {false, true}) {
        for (const auto& c : cases) {
            Install run;
            if (update) PutOlderCopy(run.disk, NineFiles());
            const DiskState before = StateOf(run.disk);
            run.setup[c.at] = static_cast<char>(run.setup[c.at] ^ 0x55);
            EXPECT_EQ(FaultOf(run), PackageFault::BadStream) << c.what;
            EXPECT_EQ(StateOf(run.disk), before) << c.what << ", update " << update;
        }
    }
}

// The setup file cannot be read part-way (a network share that dropped):
// the package was proven readable before, so this is a failed run, not a
// damaged package, and nothing is replaced.
TEST(Extraction, ReadErrorOfTheSetupFileIsAFailedRunThatReplacesNothing) {
    class FailingSource final : public ByteSource {
    public:
        // Reads that reach into [from, to) fail: the trailer and manifest still read.
        FailingSource(std::string bytes, std::uint64_t from, std::uint64_t to)
            : bytes_(std::move(bytes)), from_(from), to_(to) {}
        std::uint64_t Size() const override { return bytes_.size(); }
        void ReadAt(std::uint64_t offset, void* buffer, std::size_t length) override {
            if (offset < to_ && offset + length > from_)
                throw PackageError(PackageFault::Unreadable, "read error in the setup file");
            std::memcpy(buffer, bytes_.data() + offset, length);
        }

    private:
        std::string bytes_;
        std::uint64_t from_, to_;
    };
    const std::string setup = SetupBytes(NineFiles());
    auto probe = Source(setup);
    const auto location = LocatePackage(probe);
    FailingSource source(setup, location.PayloadOffset() + location.PayloadLength() / 2,
                         location.PayloadOffset() + location.PayloadLength());
    FakeHost host;
    FakeFiles disk;
    PutOlderCopy(disk, NineFiles());
    const DiskState before = StateOf(disk);
    try {
        ExtractPayload(source, host, disk);
        FAIL() << "the read error went unnoticed";
    } catch (const PackageError&) {
        FAIL() << "a read error taken for a damaged package";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("read error"), std::string::npos) << error.what();
    }
    EXPECT_EQ(StateOf(disk), before);
}

// The drive runs full part-way (another program took the space): the run
// stops with DiskFullError, the entry being written is not left behind and
// nothing is replaced, at whatever entry it happens.
TEST(Extraction, FullDriveStopsTheRunAndReplacesNothing) {
    const auto files = NineFiles();
    std::uint64_t total = 0;
    for (const auto& file : files) total += Content(file).size();
    // No room given: the drive is found full only when the last temporary
    // is made durable, after the stream was proven.
    const std::optional<std::uint64_t> full = std::nullopt;
    for (const std::optional<std::uint64_t> room : {std::optional<std::uint64_t>{0}, std::optional<std::uint64_t>{20},
                                                     std::optional<std::uint64_t>{total / 2},
                                                     std::optional<std::uint64_t>{total - 1}, full}) {
        for (const bool update : {false, true}) {
            Install run(files);
            if (update) PutOlderCopy(run.disk, files);
            const DiskState before = StateOf(run.disk);
            run.disk.room = room;
            if (!room) run.disk.breakFlush = {{Staged("readme.txt"), true}};
            const std::string which = room ? std::to_string(*room) : "at the flush";
            EXPECT_THROW(run.Extract(), DiskFullError) << which;
            EXPECT_EQ(StateOf(run.disk), before) << "room " << which << ", update " << update;
            EXPECT_TRUE(run.host.messages.empty()) << "one message for the run, from its caller";
            EXPECT_TRUE(run.disk.touchedWhileOpen.empty()) << which;
        }
    }
}

// The temporaries of a run that was ended from outside are removed by the
// next run, which then installs as usual.
TEST(Extraction, TemporariesOfAnEndedRunAreRemoved) {
    const auto files = NineFiles();
    Install run(files);
    PutOlderCopy(run.disk, files);
    const std::string staging = In(kStagingFolderName);
    run.disk.folders.insert(staging);
    run.disk.folders.insert(staging + "\\data");
    run.disk.folders.insert(staging + "\\old");
    run.disk.folders.insert(staging + "\\old\\deeper");
    run.disk.files[staging + "\\data\\big.pak"] = "half";
    run.disk.files[staging + "\\old\\deeper\\gone.dat"] = "from an older package";
    run.Extract();
    EXPECT_FALSE(HasTemporaries(run.disk));
    for (const auto& file : files) EXPECT_EQ(run.disk.files[In(file.name)], Content(file)) << file.name;
}

// Files are replaced only after the last entry was proven, under the pending
// mark, with the main program last: whatever moment a run is ended at, the
// installed-copy check finds it pending or finds the old main program.
TEST(Extraction, ReplacesUnderThePendingMarkWithTheMainProgramLast) {
    const auto files = NineFiles();
    Install run(files);
    PutOlderCopy(run.disk, files);
    const std::string mark = In(kPendingMarkName);
    std::size_t movesAtLastEntry = 1;
    run.host.onPump = [&](FakeHost& host) {
        if (host.LastEntry() == 9) movesAtLastEntry = run.disk.moves.size();
    };
    std::vector<bool> markAtMove;
    run.disk.beforeMove = [&](const std::string&) { markAtMove.push_back(run.disk.files.count(mark) > 0); };
    run.Extract();
    EXPECT_EQ(movesAtLastEntry, 0u) << "something was replaced before the stream was proven";
    EXPECT_EQ(markAtMove, std::vector<bool>(files.size(), true)) << "every entry moves under the mark";
    ASSERT_EQ(run.disk.moves.size(), files.size());
    EXPECT_EQ(run.disk.moves.back(), In("VazErevor.exe"));
    EXPECT_EQ(run.disk.files.count(mark), 1u) << "the mark stays until the whole run has completed";
    MarkInstallComplete(run.host, run.disk);
    EXPECT_EQ(run.disk.files.count(mark), 0u);
    EXPECT_EQ(run.host.notes.back(), "complete");
}

// What reaches the disk, and in which order, over a whole install run: the
// staged data flushed, the pending mark durable before the first rename, the
// renames (the main program last), Install.log replaced durably, the
// registry flushed, config.ini replaced durably, and only then the mark
// removed. A power cut at any point finds either the mark or every value
// and file of the new copy on the disk.
class RecordedRun final : public InstallSteps {
public:
    Install& run;
    explicit RecordedRun(Install& r) : run(r) {}
    void KillProcessByName(const std::string&) override {}
    void ExtractPackage() override { run.Extract(); }
    void UnpinTaskbarShortcut() override {}
    void CreateStartMenuShortcut() override {}
    void CreateUninstallShortcut() override {}
    void CreateDesktopShortcut() override {}
    void CreateQuickLaunchShortcut() override {}
    void WriteRegistryEntries() override { run.disk.Trace("registry flushed"); }
    void StartInstalledProgram(const std::string&, const std::string&) override {}
    void WriteUserConfig() override { run.disk.WriteWholeFile(In("config.ini"), "[zqwebuserInfo]\r\n"); }
    void MarkInstallComplete() override { vx::MarkInstallComplete(run.host, run.disk); }
    void CloseMainWindow() override {}
    void ShowFinishPage() override {}
};

TEST(Persistence, EveryStepOfARunReachesTheDiskInOrder) {
    const std::vector<PackageInput> files{File("VazErevor.exe", "MZ main"), File("a.pak", "a"),
                                          File("data\\b.pak", "b")};
    for (const bool update : {false, true}) {
        Install run(files);
        if (update) PutOlderCopy(run.disk, files);
        RecordedRun steps(run);
        RunInstallSteps(steps, run.host, true);
        const std::vector<std::string> replaced =
            update ? std::vector<std::string>{"replace a.pak", "replace data\\b.pak", "replace VazErevor.exe"}
                   : std::vector<std::string>{"replace a.pak", "replace data", "replace VazErevor.exe"};
        std::vector<std::string> expected{"data durable", "durable Install.pending"};
        expected.insert(expected.end(), replaced.begin(), replaced.end());
        expected.insert(expected.end(), {"durable Install.log", "registry flushed", "durable config.ini",
                                         "remove Install.pending"});
        EXPECT_EQ(run.disk.trace, expected) << (update ? "update" : "first install");
    }
}

// Whatever can make a replacement fail is found before the first one: a
// read-only file of the install is made writable and replaced; a file
// another program holds open stops the run with nothing replaced, no mark
// and no temporaries.
TEST(Extraction, TargetsAreReadiedBeforeAnythingIsReplaced) {
    struct Case {
        const char* name;
        std::set<std::string> readOnly, heldOpen;
        bool completes;
    };
    const auto files = NineFiles();
    for (const Case& c : {Case{"read-only", {In("VazErevor.exe"), In("data\\big.pak")}, {}, true},
                          Case{"held open", {}, {In("data\\big.pak")}, false},
                          Case{"read-only and held open", {In("VazErevor.exe")}, {In("readme.txt")}, false}}) {
        Install run(files);
        PutOlderCopy(run.disk, files);
        run.disk.readOnly = c.readOnly;
        run.disk.heldOpen = c.heldOpen;
        const DiskState before = StateOf(run.disk);
        if (c.completes) {
            run.Extract();
            for (const auto& file : files) EXPECT_EQ(run.disk.files[In(file.name)], Content(file)) << c.name << ": " << file.name;
            EXPECT_TRUE(run.host.messages.empty()) << c.name;
        } else {
            EXPECT_THROW(run.Extract(), FileInUseError) << c.name;
            EXPECT_EQ(StateOf(run.disk), before) << c.name;
            EXPECT_TRUE(run.disk.moves.empty()) << c.name;
        }
        EXPECT_FALSE(HasTemporaries(run.disk)) << c.name;
    }
}

// A folder the install folder does not have yet is moved into place whole,
// once, with every entry it holds; where it is there already, or the whole
// move is refused, its entries move one by one. The result is the same.
TEST(Extraction, MovesAFolderTheInstallFolderLacksWhole) {
    const std::vector<PackageInput> files{File("VazErevor.exe", "MZ main"), File("data\\a.pak", "a"),
                                          File("data\\maps\\b.map", "b"), File("data\\c.pak", "c"),
                                          File("readme.txt", "r"), File("data\\maps\\d.map", "d")};
    struct Row {
        const char* name;
        std::set<std::string> foldersThere;
        bool refuse;
        int folderMoves;
    };
    for (const Row& row : {Row{"fresh install", {}, false, 1}, Row{"data is there, data\\maps is not", {"data"}, false, 1},
                           Row{"every folder is there", {"data", "data\\maps"}, false, 0},
                           Row{"whole moves refused", {}, true, 0}}) {
        Install run(files);
        run.disk.folders.insert(kFolder);
        for (const auto& folder : row.foldersThere) run.disk.folders.insert(In(folder));
        run.disk.refuseFolderMoves = row.refuse;
        run.Extract();
        for (const auto& file : files) EXPECT_EQ(run.disk.files[In(file.name)], Content(file)) << row.name << ": " << file.name;
        EXPECT_EQ(run.disk.folderMoves, row.folderMoves) << row.name;
        EXPECT_EQ(run.disk.moves.size(), files.size()) << row.name << ": every file placed once";
        EXPECT_EQ(run.disk.moves.back(), In("VazErevor.exe")) << row.name;
        EXPECT_FALSE(HasTemporaries(run.disk)) << row.name;
    }
}

TEST(Extraction, StepNotesAndPumpsInOrder) {
    Install run(std::vector<PackageInput>{File("a.dat", "a"), File("b\\c.dat", "c")});
    std::vector<std::string> events;
    run.host.onPump = [&](FakeHost& host) {
        events.push_back("pump after " + (host.notes.empty() ? std::string("-") : host.notes.back()));
    };
    run.Extract();
    EXPECT_EQ(run.host.notes, (std::vector<std::string>{"inflate", "entry 1 a.dat", "entry 2 b\\c.dat", "replace",
                                                        "commit 1 a.dat", "commit 2 b\\", "install log"}));
    // After the manifest, before the payload inflates, before each entry is
    // written, right after its note, and once before the first replacement:
    // a stop made at the note takes effect there. None while files are
    // replaced.
    EXPECT_EQ(events, (std::vector<std::string>{"pump after -", "pump after inflate", "pump after entry 1 a.dat",
                                                "pump after entry 2 b\\c.dat", "pump after replace"}));
}

// The space a run needs: each entry in whole clusters, plus the margin.
TEST(SpaceNeeded, CountsWholeClustersOfEveryEntry) {
    const auto entry = [](std::uint32_t size) {
        ManifestEntry e;
        e.size = size;
        return e;
    };
    const std::uint64_t margin = SpaceNeeded({}, 4096);
    EXPECT_GT(margin, 0u);
    struct Case {
        std::vector<std::uint32_t> sizes;
        std::uint64_t cluster, payload;
    };
    const Case cases[] = {{{0}, 4096, 0},
                          {{1}, 4096, 4096},
                          {{4096}, 4096, 4096},
                          {{4097, 1, 1}, 4096, 4 * 4096},
                          {{5000, 5000}, 512, 2 * 5120},
                          {{4000000000u}, 65536, 61036ull * 65536}};
    for (const auto& c : cases) {
        std::vector<ManifestEntry> entries;
        for (const auto size : c.sizes) entries.push_back(entry(size));
        EXPECT_EQ(SpaceNeeded(entries, c.cluster), margin + c.payload) << c.sizes.size() << " / " << c.cluster;
    }
}

// An update over an earlier release: the files its Install.log listed that
// this package no longer has go, and their folders once empty; what the log
// cannot vouch for stays (the player's settings, names outside the folder,
// short names that may be another name of a file just installed, files no
// log listed).
TEST(Extraction, AnUpdateRemovesTheFilesTheEarlierReleaseHadAndThisOneDropped) {
    const std::vector<PackageInput> files{File("VazErevor.exe", "MZ new"), File("data\\a.pak", "new a")};
    Install run(files);
    run.disk.folders = {kFolder, In("data"), In("old"), In("old\\sub"), In("PROGRA~1")};
    const std::vector<std::string> earlier = {"VazErevor.exe", "DATA\\A.PAK",         "only-in-110.txt", "old\\sub\\gone.dat",
                                              "login.ini",     "..\\outside.txt",     "PROGRA~1\\x.dat"};
    std::string earlierLog;
    for (const auto& name : earlier) {
        earlierLog += name + "\r\n";
        if (name != "DATA\\A.PAK") run.disk.files[In(name)] = "earlier " + name;  // data\a.pak on Windows
    }
    run.disk.files[In("Install.log")] = earlierLog;
    run.disk.files[In("old\\player-save.dat")] = "the player's";
    run.Extract();

    std::map<std::string, std::string> expected = {
        {In("VazErevor.exe"), "MZ new"},          {In("data\\a.pak"), "new a"},
        {In("login.ini"), "earlier login.ini"},   {In("..\\outside.txt"), "earlier ..\\outside.txt"},
        {In("PROGRA~1\\x.dat"), "earlier PROGRA~1\\x.dat"}, {In("old\\player-save.dat"), "the player's"},
        {In("Install.log"), Log(files)},          {In(kPendingMarkName), ""}};
    EXPECT_EQ(run.disk.files, expected);
    EXPECT_EQ(run.disk.folders, (std::set<std::string>{kFolder, In("data"), In("old"), In("PROGRA~1")}));
}
