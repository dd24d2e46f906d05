// An update setup over an installed copy, on the fake window and file
// system: what it writes, what it refuses before writing, and that a run
// ended at any replacement is completed by the next.
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "FakeInstall.h"
#include "PackageFixture.h"
#include "base/PackageError.h"
#include "base/Sha256.h"
#include "engine/UpdateDecision.h"
#include "engine/UpdateStaging.h"
#include "engine/package/DeltaEncoder.h"
#include "engine/package/DeltaFormat.h"
#include "engine/package/UpdateManifest.h"

using namespace vx;
using namespace vx::test;

namespace {

using Release = std::map<std::string, std::string>;  // name -> bytes

constexpr std::uint32_t kNewStamp = 0x5A214C00;

std::string ProgramLike(std::size_t n, std::uint32_t seed) {
    std::string bytes(n, '\0');
    for (std::size_t i = 0; i < n; ++i) {
        seed = seed * 1103515245u + 12345u;
        bytes[i] = static_cast<char>((i % 64 < 40) ? (i / 64) & 0xFF : (seed >> 16) & 0xFF);
    }
    return bytes;
}

// The same bytes with a few changed every `every` bytes.
std::string Changed(std::string bytes, std::size_t every) {
    for (std::size_t i = every / 2; i < bytes.size(); i += every) bytes[i] = static_cast<char>(bytes[i] ^ 0x5A);
    return bytes;
}

Release BaseRelease() {
    return {{"VazErevor.exe", ProgramLike(40000, 1)},
            {"zqtip.exe", ProgramLike(9000, 2)},
            {"data\\same.pak", ProgramLike(30000, 3)},
            {"data\\old.pak", "dropped by the new release"},
            {"data\\big.pak", ProgramLike(kDeltaWindow + 300000, 4)},
            {"text.txt", "short text that changes"},
            {"gone\\alone.dat", "its folder goes with it"},
            {"config.ini", "[base]\r\n"},
            {"emptied.dat", "will be empty"}};
}

Release NewRelease() {
    Release release = BaseRelease();
    release["VazErevor.exe"] = Changed(release["VazErevor.exe"], 997);
    release["data\\big.pak"] = Changed(release["data\\big.pak"], 100003);
    release["text.txt"] = "quite another text";  // carried whole: no delta is smaller
    release["new\\added.dat"] = "a new file";
    release["new\\empty.dat"] = "";
    release["emptied.dat"] = "";
    release["config.ini"] = "[new release]\r\n";
    release.erase("data\\old.pak");
    release.erase("gone\\alone.dat");
    return release;
}

// An update from `base` to `target` as the builder makes one: unchanged
// files kept, changed ones as deltas unless the whole file is smaller, new
// ones whole, the rest removed; settings files whole and unchecked.
// `pieceFor` may replace a delta's bytes (a damaged or foreign delta).
struct UpdateOptions {
    std::function<std::string(const std::string& name, const std::string& delta)> pieceFor;
};

std::string UpdateSetup(const Release& base, const Release& target, const UpdateOptions& options = {}) {
    UpdateManifest manifest{"1.0.1000.0", "1.0.1001.0", {}};
    std::vector<PackageInput> pieces;
    auto add = [&](UpdateEntry entry, const std::string& piece) {
        entry.size = static_cast<std::uint32_t>(piece.size());
        manifest.entries.push_back(entry);
        pieces.push_back(File(entry.name, piece));
    };
    for (const auto& [name, bytes] : target) {
        UpdateEntry entry;
        entry.name = name;
        entry.stamp = kNewStamp;
        entry.newSize = static_cast<std::uint32_t>(bytes.size());
        entry.newHash = Sha256Of(bytes);
        const auto old = base.find(name);
        const bool settings = IsKeptSettingsFile(name);
        if (old != base.end() && !settings) entry.baseHash = Sha256Of(old->second);
        if (old != base.end() && !settings && old->second == bytes) {
            entry.kind = UpdateKind::Keep;
            add(entry, "");
            continue;
        }
        std::string delta = old != base.end() && !settings ? EncodeDelta(old->second, bytes) : std::string();
        if (options.pieceFor && !delta.empty()) delta = options.pieceFor(name, delta);
        if (!delta.empty() && delta.size() < bytes.size()) {
            entry.kind = UpdateKind::Delta;
            add(entry, delta);
        } else {
            entry.kind = UpdateKind::Whole;
            add(entry, bytes);
        }
    }
    for (const auto& [name, bytes] : base)
        if (!target.count(name) && !IsKeptSettingsFile(name)) {
            UpdateEntry entry;
            entry.name = name;
            entry.kind = UpdateKind::Remove;
            add(entry, "");
        }
    PackageOptions packageOptions;
    packageOptions.modeDigit = '2';
    packageOptions.manifestText = UpdateManifestText(manifest);
    return SetupBytes(pieces, packageOptions);
}

std::string LogOf(const Release& release) {
    std::string log;
    for (const auto& [name, bytes] : release) log += name + "\r\n";
    return log;
}

// The installed copy of `release` with the Install.log its install wrote.
void Install(FakeFiles& disk, const Release& release) {
    disk.folders = {kFolder};
    for (const auto& [name, bytes] : release) {
        disk.files[In(name)] = bytes;
        if (FolderPart(name) != "") disk.folders.insert(In(FolderPart(name).substr(0, FolderPart(name).size() - 1)));
    }
    disk.files[In("Install.log")] = LogOf(release);
}

struct UpdateRun {
    FakeHost host;
    FakeFiles disk;
    std::string setup;
    UpdateRun(const Release& installed, const std::string& update) : setup(update) { Install(disk, installed); }
    // Stages and commits; the run is then complete.
    void Apply() {
        auto source = Source(setup);
        const auto staged = StageUpdate(source, host, disk);
        ASSERT_TRUE(staged);
        ASSERT_TRUE(CommitPayload(*staged, host));
        MarkInstallComplete(host, disk);
    }
};

// The product's files on the disk: everything but Install.log.
Release ProductFiles(const FakeFiles& disk) {
    Release files;
    for (const auto& [path, bytes] : disk.files) {
        const std::string name = path.substr(std::strlen(kFolder) + 1);
        if (name != "Install.log") files[name] = bytes;
    }
    return files;
}

// The new release as an update leaves it: the player's settings file stays.
Release Updated(const Release& base, const Release& target) {
    Release expected = target;
    expected["config.ini"] = base.at("config.ini");
    return expected;
}

using DiskState = std::pair<std::map<std::string, std::string>, std::set<std::string>>;
DiskState StateOf(const FakeFiles& disk) { return {disk.files, disk.folders}; }

// A kill: no handler of the run's own catches it.
struct Killed {};

std::string NotTheBaseFile(UpdateRun& run) {
    auto source = Source(run.setup);
    try {
        StageUpdate(source, run.host, run.disk);
    } catch (const NotTheBaseError& error) {
        return error.File();
    }
    return "(nothing refused)";
}

}  // namespace

TEST(UpdateStaging, MakesTheNewReleaseFromTheBase) {
    const Release base = BaseRelease(), target = NewRelease();
    UpdateRun run(base, UpdateSetup(base, target));
    run.Apply();
    EXPECT_EQ(ProductFiles(run.disk), Updated(base, target));
    EXPECT_EQ(run.disk.files[In("Install.log")], LogOf(target)) << "the uninstaller removes the new release's files";
    EXPECT_FALSE(run.disk.folders.count(In("gone"))) << "a folder emptied by a removal goes";
    EXPECT_TRUE(run.host.messages.empty());
    // Unchanged files and the player's settings are not written again.
    for (const std::string name : {"zqtip.exe", "data\\same.pak", "config.ini"})
        EXPECT_EQ(std::count(run.disk.moves.begin(), run.disk.moves.end(), In(name)), 0) << name;
    EXPECT_EQ(run.disk.stamps[In("VazErevor.exe")], kNewStamp);
    EXPECT_EQ(run.disk.moves.back(), In("VazErevor.exe")) << "the main program goes last";
}

// The files the new release drops go even when the player's Install.log is
// gone (the update writes a new one, and nothing else would remove them).
TEST(UpdateStaging, RemovesWhatTheNewReleaseDropsWithoutTheEarlierInstallLog) {
    const Release base = BaseRelease(), target = NewRelease();
    UpdateRun run(base, UpdateSetup(base, target));
    run.disk.files.erase(In("Install.log"));
    run.Apply();
    EXPECT_EQ(ProductFiles(run.disk), Updated(base, target));
    EXPECT_EQ(run.disk.files[In("Install.log")], LogOf(target));
}

TEST(UpdateStaging, RefusesACopyThatIsNotItsBaseBeforeWritingAnything) {
    const Release base = BaseRelease(), target = NewRelease();
    struct Case {
        const char* what;
        std::function<void(FakeFiles&)> change;
        std::string firstMismatch;
    } cases[] = {
        {"a changed program", [](FakeFiles& d) { d.files[In("VazErevor.exe")] += "patched"; }, "VazErevor.exe"},
        {"an unchanged file deleted", [](FakeFiles& d) { d.files.erase(In("data\\same.pak")); }, "data\\same.pak"},
        {"a file the update keeps, changed", [](FakeFiles& d) { d.files[In("zqtip.exe")][5] ^= 1; }, "zqtip.exe"},
        {"another release installed",
         [&](FakeFiles& d) {
             for (const auto& [name, bytes] : base) d.files[In(name)] = Changed(bytes, 50);
         },
         "VazErevor.exe"},
    };
    for (const Case& c : cases) {
        UpdateRun run(base, UpdateSetup(base, target));
        c.change(run.disk);
        const auto before = StateOf(run.disk);
        EXPECT_EQ(NotTheBaseFile(run), c.firstMismatch) << c.what;
        EXPECT_EQ(StateOf(run.disk), before) << c.what << ": nothing written, not even the staging folder";
    }
}

TEST(UpdateStaging, NeverInstallsAFileADeltaDidNotMake) {
    const Release base = BaseRelease(), target = NewRelease();
    struct Case {
        const char* what;
        std::function<std::string(const std::string&, const std::string&)> piece;
    } cases[] = {
        {"a delta with a changed byte in its streams",
         [](const std::string&, std::string delta) {
             delta[delta.size() - 3] ^= 0x40;
             return delta;
         }},
        {"the delta of another file of the same base",
         [&](const std::string& name, const std::string& delta) {
             return name == "VazErevor.exe" ? EncodeDelta(base.at("VazErevor.exe"), Changed(base.at("VazErevor.exe"), 501))
                                            : delta;
         }},
        {"a delta cut short", [](const std::string&, const std::string& delta) { return delta.substr(0, delta.size() - 9); }},
    };
    for (const Case& c : cases) {
        UpdateRun run(base, UpdateSetup(base, target, {c.piece}));
        const auto before = StateOf(run.disk);
        auto source = Source(run.setup);
        EXPECT_THROW(StageUpdate(source, run.host, run.disk), PackageError) << c.what;
        EXPECT_EQ(StateOf(run.disk), before) << c.what << ": nothing replaced, no temporary left";
    }
}

TEST(UpdateStaging, ARunEndedAtAnyReplacementIsCompletedByTheNext) {
    const Release base = BaseRelease(), target = NewRelease();
    const std::string update = UpdateSetup(base, target);
    // Count the replacements of a whole run, then end one run at each.
    UpdateRun whole(base, update);
    whole.Apply();
    const std::size_t replacements = whole.disk.moves.size();
    ASSERT_GE(replacements, 5u);
    for (std::size_t stop = 0; stop <= replacements; ++stop) {
        UpdateRun run(base, update);
        std::size_t moves = 0;
        run.disk.beforeMove = [&](const std::string&) {
            if (moves++ == stop) throw Killed{};
        };
        try {
            run.Apply();
        } catch (const Killed&) {
        }
        // Every file is the base's or the new one; the mark says the run is not done.
        for (const auto& [name, bytes] : ProductFiles(run.disk)) {
            if (name == kPendingMarkName) continue;
            const bool old = base.count(name) && base.at(name) == bytes;
            const bool made = target.count(name) && target.at(name) == bytes;
            EXPECT_TRUE(old || made) << name << " after " << stop << " replacements";
        }
        run.disk.beforeMove = nullptr;
        run.Apply();
        EXPECT_EQ(ProductFiles(run.disk), Updated(base, target)) << "rerun after " << stop << " replacements";
        EXPECT_EQ(run.disk.files[In("Install.log")], LogOf(target));
    }
}

TEST(UpdateStaging, AFullDriveStopsItBeforeAnythingIsReplaced) {
    const Release base = BaseRelease(), target = NewRelease();
    UpdateRun run(base, UpdateSetup(base, target));
    run.disk.room = 1000;
    const auto before = StateOf(run.disk);
    auto source = Source(run.setup);
    EXPECT_THROW(StageUpdate(source, run.host, run.disk), DiskFullError);
    EXPECT_EQ(StateOf(run.disk), before);
}

TEST(UpdateDecision, AppliesOnlyOverItsBaseOrToFinishItsOwnRelease) {
    struct Case {
        std::optional<std::string> installed;
        bool pending;
        UpdateStart expected;
    } cases[] = {
        {"1.0.1000.0", false, UpdateStart::Apply},
        {"1.0.1000.0", true, UpdateStart::Apply},
        {"1.0.1001.0", true, UpdateStart::Apply},  // its own run did not complete
        {"1.0.1001.0", false, UpdateStart::Current},
        {"1.0.1002.0", false, UpdateStart::NewerInstalled},
        {"1.0.1002.0", true, UpdateStart::NewerInstalled},
        {"1.0. 999.0", false, UpdateStart::NotTheBase},
        {"1.0.   0.0", false, UpdateStart::NotTheBase},
        {"0", false, UpdateStart::NotTheBase},  // a main program without version
        {std::nullopt, false, UpdateStart::NotTheBase},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecideUpdate(c.installed, c.pending, "1.0.1000.0", "1.0.1001.0").start, c.expected)
            << c.installed.value_or("(none)") << (c.pending ? " pending" : "");
}
