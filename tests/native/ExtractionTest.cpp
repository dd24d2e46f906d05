// The extraction over a fake window and a fake file system: what only timed
// runs under Wine could show before (the keep rule, Install.log, going on
// after a failed entry, cancel before the next entry, the progress values,
// and a damaged stream found before anything is written).
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <set>

#include "PackageFixture.h"
#include "base/PackageError.h"
#include "engine/Extraction.h"
#include "engine/package/PackageLayout.h"

using namespace vx;
using namespace vx::test;

namespace {

constexpr char kFolder[] = "C:\\Program Files\\ZORozizir";
constexpr char kFailed[] = "覆盖失败";

struct Message {
    std::string text, caption;
    MessageKind kind;
};

// The window: a fake clock that moves 20 ms per look, so pacing pumps come
// every few chunks; every pump can run a test's action (a click).
class FakeHost final : public InstallHost, public MessageSink {
public:
    std::string folder = kFolder;
    bool cancelled = false;
    std::vector<int> progress;
    std::vector<std::string> notes;
    std::vector<Message> messages;
    std::vector<std::string> debugOutput;
    int pumps = 0;
    std::function<void(FakeHost&)> onPump;

    std::string InstallFolder() const override { return folder; }
    bool Chosen(InstallChoice) const override { return false; }
    void SetProgress(int percent) override { progress.push_back(percent); }
    void Pump() override {
        ++pumps;
        if (onPump) onPump(*this);
    }
    bool Cancelled() const override { return cancelled; }
    MessageSink& Messages() override { return *this; }
    void StepNote(const std::string& text) override { notes.push_back(text); }
    unsigned long long Milliseconds() const override { return clock_ += 20; }
    void Show(const std::string& text, const std::string& caption, MessageKind kind) override {
        messages.push_back({text, caption, kind});
    }
    void DebugOutput(const std::string& text) override { debugOutput.push_back(text); }

    // The entry whose note came last ("entry 3 a.dat" gives 3), 0 before any.
    int LastEntry() const {
        for (auto it = notes.rbegin(); it != notes.rend(); ++it)
            if (it->rfind("entry ", 0) == 0) return std::stoi(it->substr(6));
        return 0;
    }

private:
    mutable unsigned long long clock_ = 0;
};

// Files in memory. Paths listed in `refuse` cannot be created, those in
// `breakWrite` fail at their first write, like a locked or full disk.
class FakeFiles final : public FileSink {
public:
    std::map<std::string, std::string> files;
    std::set<std::string> folders;
    std::set<std::string> refuse, breakWrite;
    std::map<std::string, std::uint32_t> stamps;
    std::map<std::string, std::uint64_t> announcedSizes;

    bool FileExists(const std::string& path) override { return files.count(path) > 0; }
    void MakeFolder(const std::string& path) override {
        if (path.empty()) throw std::runtime_error("empty folder name");
        folders.insert(path);
    }
    std::unique_ptr<OutputFile> Create(const std::string& path, std::uint64_t size) override {
        if (refuse.count(path)) throw FileWriteError("in use: " + path);
        files[path].clear();
        announcedSizes[path] = size;
        return std::make_unique<File>(*this, path);
    }
    void WriteWholeFile(const std::string& path, const std::string& content) override { files[path] = content; }

private:
    class File final : public OutputFile {
    public:
        File(FakeFiles& owner, std::string path) : owner_(owner), path_(std::move(path)) {}
        void Write(const void* data, std::size_t length) override {
            if (owner_.breakWrite.count(path_)) throw FileWriteError("disk full");
            owner_.files[path_].append(static_cast<const char*>(data), length);
        }
        void Close(std::uint32_t stamp) override { owner_.stamps[path_] = stamp; }

    private:
        FakeFiles& owner_;
        std::string path_;
    };
};

const std::string& Content(const PackageInput& file) { return std::get<std::string>(file.content); }

std::string In(const std::string& name) { return std::string(kFolder) + "\\" + name; }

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
        EXPECT_EQ(run.disk.announcedSizes[In(file.name)], Content(file).size()) << file.name;
    }
    EXPECT_EQ(run.disk.files[In("Install.log")], Log(files));
    EXPECT_TRUE(run.disk.folders.count(In("data\\"))) << "the sub-folder of an entry is created";
    EXPECT_TRUE(run.host.messages.empty());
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

// An entry that cannot be created, or whose write fails halfway through,
// is reported with a box and skipped; every later entry gets its own bytes.
TEST(Extraction, GoesOnAfterAFailedEntryWithTheNextEntrysBytes) {
    for (const bool failWhileWriting : {false, true}) {
        const auto files = NineFiles();
        Install run(files);
        const std::string big = In("data\\big.pak");
        (failWhileWriting ? run.disk.breakWrite : run.disk.refuse).insert(big);
        (failWhileWriting ? run.disk.breakWrite : run.disk.refuse).insert(In("zqtip.exe"));
        run.Extract();
        ASSERT_EQ(run.host.messages.size(), 2u) << failWhileWriting;
        EXPECT_EQ(run.host.messages[0].text, big + kFailed);
        EXPECT_EQ(run.host.messages[0].caption, "系统提示");
        EXPECT_EQ(run.host.messages[0].kind, MessageKind::Warning);
        EXPECT_EQ(run.host.messages[1].text, In("zqtip.exe") + kFailed);
        EXPECT_EQ(run.host.debugOutput.size(), 2u);
        for (const auto& file : files) {
            if (file.name == "data\\big.pak" || file.name == "zqtip.exe") continue;
            EXPECT_EQ(run.disk.files[In(file.name)], Content(file)) << file.name;
        }
        EXPECT_EQ(run.disk.files[In("Install.log")], Log(files)) << "failed entries are listed too";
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

// A cancel clicked during the pump of entry k stops before entry k: the
// entries before it stay, Install.log is not written, no error.
TEST(Extraction, CancelTakesEffectBeforeTheNextEntry) {
    for (int k = 1; k <= 9; ++k) {
        const auto files = NineFiles();
        Install run(files);
        run.host.onPump = [k](FakeHost& host) {
            if (host.progress.size() == static_cast<std::size_t>(k)) host.cancelled = true;
        };
        run.Extract();
        EXPECT_EQ(run.host.LastEntry(), k) << k;  // its note came, its bytes did not
        for (int i = 0; i < 9; ++i)
            EXPECT_EQ(run.disk.files.count(In(files[i].name)), i < k - 1 ? 1u : 0u) << k << " " << files[i].name;
        EXPECT_EQ(run.disk.files.count(In("Install.log")), 0u) << k;
    }
}

// A cancel that comes while an entry is being written (a pacing pump inside
// the big entry) lets that entry finish and stops before the next one.
TEST(Extraction, CancelWhileWritingFinishesTheEntryFirst) {
    Install run;
    int pumpsInEntry4 = 0;
    run.host.onPump = [&](FakeHost& host) {
        // The first pump after the note is the entry's own (before it is
        // written); the next ones pace the writing of it.
        if (host.LastEntry() == 4 && ++pumpsInEntry4 == 2) host.cancelled = true;
    };
    run.Extract();
    EXPECT_EQ(run.host.LastEntry(), 4);
    EXPECT_EQ(run.disk.files[In("data\\big.pak")], Content(NineFiles()[3]));
    EXPECT_EQ(run.disk.files.count(In("LOGIN.INI")), 0u);
    EXPECT_EQ(run.disk.files.count(In("Install.log")), 0u);
}

// The window keeps answering while the payload is verified; a cancel there
// writes nothing at all.
TEST(Extraction, CancelDuringVerifyWritesNothing) {
    Install run;
    int verifyPumps = 0;
    run.host.onPump = [&](FakeHost& host) {
        if (host.notes.size() == 1 && ++verifyPumps == 2) host.cancelled = true;
    };
    run.Extract();
    EXPECT_EQ(verifyPumps, 2);
    EXPECT_TRUE(run.disk.files.empty());
    EXPECT_TRUE(run.disk.folders.empty());
    EXPECT_TRUE(run.host.progress.empty());
}

// Damage anywhere in the stream (a cut download, a flipped byte, a wrong
// checksum) is found by the verify pass: same fault, nothing written.
TEST(Extraction, DamagedStreamWritesNothing) {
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
    for (const auto& c : cases) {
        Install run;
        run.setup[c.at] = static_cast<char>(run.setup[c.at] ^ 0x55);
        EXPECT_EQ(FaultOf(run), PackageFault::BadStream) << c.what;
        EXPECT_TRUE(run.disk.files.empty()) << c.what;
        EXPECT_TRUE(run.host.progress.empty()) << c.what;
    }
}

// The second pass reads the same bytes again; should they differ anyway, the
// run ends as a damaged package, never as success (no Install.log).
TEST(Extraction, StreamChangedBetweenPassesIsADamagedPackage) {
    class ChangingSource final : public ByteSource {
    public:
        ChangingSource(std::string good, std::string bad) : good_(std::move(good)), bad_(std::move(bad)) {}
        std::uint64_t Size() const override { return good_.size(); }
        void ReadAt(std::uint64_t offset, void* buffer, std::size_t length) override {
            // Once the end of the stream has been read, later reads see the other bytes.
            const std::string& bytes = seenEnd_ ? bad_ : good_;
            std::memcpy(buffer, bytes.data() + offset, length);
            if (offset < streamEnd && offset + length >= streamEnd) seenEnd_ = true;
        }
        std::uint64_t streamEnd = 0;

    private:
        std::string good_, bad_;
        bool seenEnd_ = false;
    };
    const std::string good = SetupBytes(NineFiles());
    auto probe = Source(good);
    const auto location = LocatePackage(probe);
    std::string bad = good;
    const std::size_t streamEnd = location.PayloadOffset() + location.PayloadLength();
    bad[streamEnd - 1] = static_cast<char>(bad[streamEnd - 1] ^ 1);
    ChangingSource source(good, bad);
    source.streamEnd = streamEnd;
    FakeHost host;
    FakeFiles disk;
    try {
        ExtractPayload(source, host, disk);
        FAIL() << "the changed stream was taken for good";
    } catch (const PackageError& error) {
        EXPECT_EQ(error.Fault(), PackageFault::BadStream);
    }
    EXPECT_EQ(disk.files.count(In("Install.log")), 0u);
}

TEST(Extraction, StepNotesAndPumpsInOrder) {
    Install run(std::vector<PackageInput>{File("a.dat", "a"), File("b\\c.dat", "c")});
    std::vector<std::string> events;
    run.host.onPump = [&](FakeHost& host) {
        events.push_back("pump after " + (host.notes.empty() ? std::string("-") : host.notes.back()));
    };
    run.Extract();
    EXPECT_EQ(run.host.notes, (std::vector<std::string>{"inflate", "entry 1 a.dat", "entry 2 b\\c.dat"}));
    // After the manifest, after inflating, and before each entry is written,
    // right after its note: a stop made at the note takes effect there.
    EXPECT_EQ(events, (std::vector<std::string>{"pump after -", "pump after inflate", "pump after entry 1 a.dat",
                                                "pump after entry 2 b\\c.dat"}));
}
