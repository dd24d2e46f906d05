// An update over an older copy (every file different) that does not run to
// its end: ended from outside at exact points (as the task manager or a power
// cut ends it), or given a damaged stream. Every file stays wholly old or
// becomes wholly new, and a rerun completes the update.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "WinTestSupport.h"

using namespace vx::test;

namespace {

const std::wstring kProductKey = L"SOFTWARE\\ZORozizir";
const std::wstring kUninstallKey = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\ZORozizir";

// The main program first, as the product's package has it, then data.
std::vector<vx::PackageInput> UpdatePackage(bool older) {
    const std::string version = older ? "old" : "new";
    std::vector<vx::PackageInput> files = {
        FileEntry("VazErevor.exe", older ? VariantPath(L"1.2.1120.0\\VazErevor.exe") : DistPath(L"product\\VazErevor.exe")),
        BytesEntry("UnInstall.exe", version + " uninstaller"),
        BytesEntry(Cp936(L"说明.txt"), Cp936(older ? L"旧版说明" : L"新版说明")),
    };
    for (std::uint32_t i = 1; i <= 9; ++i)
        files.push_back(BytesEntry("data\\part" + std::to_string(i) + ".bin", IncompressibleBytes(40000 * i, i * 2 + (older ? 1 : 0))));
    return files;
}

// Every file and folder below `folder`: relative name, and bytes ("<folder>"
// for a folder).
using Listing = std::map<std::wstring, std::string>;
Listing ListFolder(const fs::path& folder) {
    Listing listing;
    if (!fs::exists(folder)) return listing;
    for (const auto& item : fs::recursive_directory_iterator(folder)) {
        const std::wstring name = fs::relative(item.path(), folder).wstring();
        listing[name] = item.is_directory() ? std::string("<folder>") : ReadBytes(item.path());
    }
    return listing;
}

std::set<std::wstring> Names(const Listing& listing) {
    std::set<std::wstring> names;
    for (const auto& [name, bytes] : listing) names.insert(name);
    return names;
}

RunResult RunSilent(RunOptions options = {}, const std::wstring& more = L"") {
    options.arguments = L"/S" + more;
    return RunSetup(kSetup, options);
}

// The older copy, installed by the setup program itself.
Listing InstallOlderCopy() {
    MakeSetup(kSetup, UpdatePackage(true), {'2', std::nullopt});
    const RunResult run = RunSilent();
    EXPECT_EQ(run.exitCode, 0u);
    EXPECT_EQ(ReadHklm32(kProductKey, L"version"), L"1.2.1120.0");
    return ListFolder(InstallFolder());
}

bool StartsWith(const std::wstring& text, const std::wstring& start) { return text.rfind(start, 0) == 0; }

}  // namespace

// A point of the run: the note the program is ended at.
struct EndCase {
    const char* name;
    const wchar_t* note;
};
void PrintTo(const EndCase& end, std::ostream* out) { *out << end.name; }

class EndedUpdate : public testing::TestWithParam<EndCase> {};

TEST_P(EndedUpdate, LeavesEveryFileWholeAndARerunCompletesIt) {
    const auto older = UpdatePackage(true), newer = UpdatePackage(false);
    const Listing before = InstallOlderCopy();
    ASSERT_FALSE(before.empty());
    MakeSetup(kSetup, newer, {'2', std::nullopt});

    std::vector<std::wstring> notes;
    bool ended = false;
    RunOptions options;
    options.endAtNote = [&](const std::wstring& note) {
        notes.push_back(note);
        if (ended || !StartsWith(note, GetParam().note)) return false;
        return ended = true;
    };
    const RunResult run = RunSilent(options);
    ASSERT_TRUE(ended) << "notes seen: " << testing::PrintToString(notes);
    EXPECT_EQ(run.exitCode, kEndedFromOutside);

    // Ended: each file wholly old or wholly new, never torn.
    for (std::size_t i = 0; i < newer.size(); ++i) {
        const std::string bytes = ReadBytes(Installed(newer[i].name));
        EXPECT_TRUE(bytes == ContentOf(older[i]) || bytes == ContentOf(newer[i])) << newer[i].name;
    }

    // The rerun: the copy is not taken for current, the update completes.
    const RunResult again = RunSilent();
    EXPECT_EQ(again.exitCode, 0u);
    for (const auto& file : newer) EXPECT_EQ(ReadBytes(Installed(file.name)), ContentOf(file)) << file.name;
    EXPECT_EQ(ReadHklm32(kProductKey, L"version"), L"1.2.1121.0");
    EXPECT_EQ(ReadHklm32(kUninstallKey, L"DisplayVersion"), L"1.2.1121.0");
    EXPECT_EQ(ReadHklm32(kUninstallKey, L"DisplayName"), L"VEvored1.2.1121.0");
    // Exactly the names an update leaves: no temporaries, no mark.
    EXPECT_EQ(Names(ListFolder(InstallFolder())), Names(before));

    // And now the copy is current: a third run has nothing to do.
    const RunResult third = RunSilent({}, L" /LOG=C:\\third.log");
    EXPECT_EQ(third.exitCode, 0u);
    EXPECT_NE(ReadUtf8(L"C:\\third.log").find(L"the installed copy is current: nothing to do"), std::wstring::npos);
}

// Spread over the run: while entries are written, while they are moved into
// place (the main program last), once every file is new but the registry
// still names the older version, and after every step but the last.
INSTANTIATE_TEST_SUITE_P(
    Points, EndedUpdate,
    testing::Values(EndCase{"AtTheFirstEntry", L"entry 1 "}, EndCase{"AtTheSeventhEntry", L"entry 7 "},
                    EndCase{"AtTheLastEntry", L"entry 12 "}, EndCase{"AtTheFirstMove", L"commit 1 "},
                    EndCase{"AtTheSixthMove", L"commit 6 "}, EndCase{"BeforeTheMainProgramMoves", L"commit 12 "},
                    EndCase{"AfterEveryFileIsInPlace", L"install log"},
                    EndCase{"BeforeTheRunIsMarkedComplete", L"complete"}),
    [](const testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

// A damaged stream over an older copy: exit code 2, the older copy and its
// registry values exactly as they were.
TEST(UpdateOverOlderCopy, DamagedStreamChangesNothing) {
    const Listing before = InstallOlderCopy();
    MakeSetup(kSetup, UpdatePackage(false), {'2', std::nullopt});
    std::string bytes = ReadBytes(kSetup);
    const std::size_t stub = ReadBytes(DistPath(L"Install.exe")).size();
    const std::size_t middle = stub + (bytes.size() - stub) / 2;  // inside the compressed stream
    for (std::size_t i = middle; i < middle + 64; ++i) bytes[i] = static_cast<char>(bytes[i] ^ 0x55);
    WriteBytes(kSetup, bytes);

    const RunResult run = RunSilent();
    EXPECT_EQ(run.exitCode, 2u);
    EXPECT_EQ(ListFolder(InstallFolder()), before);
    EXPECT_EQ(ReadHklm32(kProductKey, L"version"), L"1.2.1120.0");
    EXPECT_EQ(ReadHklm32(kUninstallKey, L"DisplayVersion"), L"1.2.1120.0");
}

// An update while the older copy runs from the install folder (its program
// file cannot be replaced while it runs): the run stops it, waits until it
// has ended, and replaces every file.
TEST(UpdateOverOlderCopy, ARunningOlderCopyIsStoppedAndReplaced) {
    InstallOlderCopy();  // silent: it starts no program
    SetEnvironmentVariableW(L"VX_STANDIN_STAY_MS", L"forever");
    ChildProcess running(Installed("VazErevor.exe"));
    SetEnvironmentVariableW(L"VX_STANDIN_STAY_MS", nullptr);
    ASSERT_EQ(WaitForLaunchLines(1).size(), 1u);  // it is up

    const auto newer = UpdatePackage(false);
    MakeSetup(kSetup, newer, {'2', std::nullopt});
    const RunResult run = RunSilent();
    EXPECT_EQ(run.exitCode, 0u);
    EXPECT_TRUE(running.WaitForEnd(0));  // ended before the run did
    for (const auto& file : newer) EXPECT_EQ(ReadBytes(Installed(file.name)), ContentOf(file)) << file.name;
    EXPECT_EQ(ReadHklm32(kProductKey, L"version"), L"1.2.1121.0");
}

// Files of the older copy that would stop the update half-way are found
// before anything is replaced: read-only ones (set by a player or a tool)
// are made writable and replaced; one another program holds open stops the
// run with exit code 10, nothing replaced and the file named in the log,
// and once it is free a rerun completes the update.
struct ReadyCase {
    const char* name;
    std::vector<const char*> readOnly;
    const char* heldOpen;  // null: none
};
void PrintTo(const ReadyCase& c, std::ostream* out) { *out << c.name; }

class UpdateFinds : public testing::TestWithParam<ReadyCase> {};

TEST_P(UpdateFinds, WhatWouldStopItBeforeReplacingAnything) {
    const ReadyCase& c = GetParam();
    const Listing before = InstallOlderCopy();
    for (const char* name : c.readOnly) ASSERT_TRUE(SetFileAttributesW(Installed(name).c_str(), FILE_ATTRIBUTE_READONLY));
    const auto newer = UpdatePackage(false);
    MakeSetup(kSetup, newer, {'2', std::nullopt});
    HANDLE held = INVALID_HANDLE_VALUE;
    if (c.heldOpen)  // as a viewer or a virus scanner holds a file: others may read it
        held = CreateFileW(Installed(c.heldOpen).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_EQ(held == INVALID_HANDLE_VALUE, c.heldOpen == nullptr);

    const RunResult run = RunSilent({}, L" /LOG=C:\\ready.log");
    const auto events = LogEventsOf(L"C:\\ready.log");
    SCOPED_TRACE(Joined(events));
    if (!c.heldOpen) {
        EXPECT_EQ(run.exitCode, 0u);
        for (const auto& file : newer) EXPECT_EQ(ReadBytes(Installed(file.name)), ContentOf(file)) << file.name;
        EXPECT_EQ(Names(ListFolder(InstallFolder())), Names(before));
        return;
    }
    EXPECT_EQ(run.exitCode, 10u);
    CloseHandle(held);
    EXPECT_EQ(ListFolder(InstallFolder()), before) << "something was replaced, or left behind";
    EXPECT_EQ(ReadHklm32(kProductKey, L"version"), L"1.2.1120.0");
    // Named as the run forms it: the older copy's folder ends in "\".
    const std::wstring named = L"file FAILED | " + InstallFolder().wstring() + L"\\\\" +
                               fs::path(c.heldOpen).wstring() + L" | ";
    EXPECT_TRUE(HasEventStarting(events, named)) << "the log names the file";
    EXPECT_EQ(events.back().rfind(L"exit code | 10 | ", 0), 0u);

    EXPECT_EQ(RunSilent().exitCode, 0u);
    for (const auto& file : newer) EXPECT_EQ(ReadBytes(Installed(file.name)), ContentOf(file)) << file.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UpdateFinds,
    testing::Values(ReadyCase{"ReadOnlyFilesOfOurs", {"VazErevor.exe", "data\\part4.bin"}, nullptr},
                    ReadyCase{"AFileHeldOpenByAnotherProgram", {"UnInstall.exe"}, "data\\part6.bin"}),
    [](const testing::TestParamInfo<ReadyCase>& info) { return std::string(info.param.name); });
