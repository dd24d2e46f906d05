// Releases end to end: setups that carry releases A (1.2.1120.0), B
// (1.2.1121.0) and C (1.2.1122.0), each with the main program of its
// release, run one after another over the same prefix; an uninstall at the
// end is compared with the prefix before the first install.
#include <gtest/gtest.h>

#include "PrefixSnapshot.h"
#include "ReleaseSetups.h"

using namespace vx::test;
using vx::PackageInput;

namespace {

const std::wstring kProductKey = L"SOFTWARE\\ZORozizir";

std::wstring Wide(const std::string& ascii) { return std::wstring(ascii.begin(), ascii.end()); }

struct Release {
    const char* version;
    const wchar_t* mainProgram;        // the stand-in of this version
    std::vector<std::string> ownFiles;  // besides the product's files: only this release has them
};
const Release kA{"1.2.1120.0", L"1.2.1120.0\\VazErevor.exe", {"only-in-A.txt", "old\\a.dat"}};
const Release kB{"1.2.1121.0", nullptr, {"only-in-B.txt", "new\\b.dat"}};
const Release kC{"1.2.1122.0", L"1.2.1122.0\\VazErevor.exe", {"new\\c.dat"}};

std::vector<PackageInput> FilesOf(const Release& release) {
    std::vector<PackageInput> files = ProductFiles();
    for (auto& file : files)
        if (file.name == "VazErevor.exe" && release.mainProgram) file = FileEntry(file.name, VariantPath(release.mainProgram));
    for (const auto& name : release.ownFiles) files.push_back(BytesEntry(name, name + " of " + release.version));
    return files;
}

// The release's setup as the builder makes it: the bare program with the
// release written into its version resource, then the package.
fs::path SetupOf(const Release& release) {
    const fs::path setup = L"C:\\Downloads\\Setup-" + Wide(release.version) + L".exe";
    return fs::exists(setup) ? setup : WriteReleaseSetup(setup, release.version, FilesOf(release));
}

// The version Windows reads from a program's version resource.
std::string FileVersionOf(const fs::path& program) {
    DWORD handle = 0;
    std::vector<BYTE> data(GetFileVersionInfoSizeW(program.c_str(), &handle));
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    if (data.empty() || !GetFileVersionInfoW(program.c_str(), 0, static_cast<DWORD>(data.size()), data.data()) ||
        !VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&fixed), &length))
        return "none";
    return std::to_string(fixed->dwFileVersionMS >> 16) + "." + std::to_string(fixed->dwFileVersionMS & 0xFFFF) + "." +
           std::to_string(fixed->dwFileVersionLS >> 16) + "." + std::to_string(fixed->dwFileVersionLS & 0xFFFF);
}

const fs::path kLog = L"C:\\logs\\setup.log";

RunResult RunRelease(const Release& release, const std::wstring& switches) {
    fs::create_directories(kLog.parent_path());
    fs::remove(kLog);
    RunOptions options;
    options.arguments = switches + L" /LOG=" + kLog.wstring();
    const RunResult run = RunSetup(SetupOf(release), options);
    EXPECT_TRUE(WaitForStartedProgramsToEnd());
    return run;
}

// Every file of the release is installed, Install.log lists exactly them,
// and the files only other releases had are gone.
void ExpectInstalled(const Release& release, const std::vector<Release>& others) {
    const auto files = FilesOf(release);
    for (const auto& file : files) {
        if (file.name != "config.ini") {
            EXPECT_EQ(ReadBytes(Installed(file.name)), ContentOf(file)) << file.name;
        }
    }
    EXPECT_EQ(ReadBytes(InstallFolder() / L"Install.log"), ExpectedLog(files));
    EXPECT_EQ(ReadHklm32(kProductKey, L"version"), Wide(release.version));
    for (const auto& other : others) {
        for (const auto& name : other.ownFiles) {
            if (std::find(release.ownFiles.begin(), release.ownFiles.end(), name) == release.ownFiles.end()) {
                EXPECT_FALSE(fs::exists(Installed(name))) << name << " of " << other.version << " stayed";
            }
        }
    }
}

bool LogSays(const std::wstring& text) { return ReadUtf8(kLog).find(text) != std::wstring::npos; }

}  // namespace

// A setup says the release it carries, where Windows reads it.
TEST(Releases, TheSetupProgramSaysItsRelease) {
    for (const Release& release : {kA, kB, kC}) EXPECT_EQ(FileVersionOf(SetupOf(release)), release.version);
}

// A installed, then B updates it; A again finds the newer copy: nothing is
// installed, exit code 7, the newer copy is started (hidden, as a current
// one is) unless /S asked for nothing to start.
TEST(Releases, AnUpdateIsInstalledAndAnOlderSetupIsRefused) {
    ASSERT_EQ(RunRelease(kA, L"/S").exitCode, 0u);
    ExpectInstalled(kA, {});
    const RunResult update = RunRelease(kB, L"");
    EXPECT_EQ(update.exitCode, 0u);
    EXPECT_FALSE(update.mainWindowShown) << "an update runs unattended";
    EXPECT_TRUE(LogSays(L"version 1.2.1120.0, this setup program 1.2.1121.0: older")) << Cp936(ReadUtf8(kLog));
    ExpectInstalled(kB, {kA});
    const std::string updated = ReadBytes(InstallFolder() / L"VazErevor.exe");
    const std::size_t startsBefore = LaunchLines().size();

    const RunResult refused = RunRelease(kA, L"");
    EXPECT_EQ(refused.exitCode, 7u);
    EXPECT_FALSE(refused.mainWindowShown);
    EXPECT_TRUE(refused.dialogs.empty());
    EXPECT_TRUE(LogSays(L"version 1.2.1121.0, this setup program 1.2.1120.0: newer")) << Cp936(ReadUtf8(kLog));
    const auto lines = LaunchLines();
    ASSERT_EQ(lines.size(), startsBefore + 1);
    EXPECT_EQ(lines.back(), L"C:\\Program Files\\ZORozizir\\VazErevor.exe||C:\\Downloads|hidden");

    // Not even a newer copy whose install did not complete is replaced.
    WriteBytes(InstallFolder() / L"Install.pending", "");
    const RunResult silent = RunRelease(kA, L"/S");
    EXPECT_EQ(silent.exitCode, 7u);
    EXPECT_TRUE(LogSays(L"a newer release is installed: nothing installed"));
    EXPECT_EQ(LaunchLines().size(), startsBefore + 1) << "/S starts nothing";
    EXPECT_EQ(ReadBytes(InstallFolder() / L"VazErevor.exe"), updated);
    fs::remove(InstallFolder() / L"Install.pending");
    ExpectInstalled(kB, {kA});
}

// A → B → C, files added and dropped on the way; the uninstall then leaves
// the prefix as it was before A.
TEST(Releases, AnUninstallAfterAChainOfUpdatesLeavesNothingBehind) {
    for (const Release& release : {kA, kB, kC}) SetupOf(release);  // downloaded before
    const Snapshot before = MachineBeforeTheInstall();
    std::vector<Release> earlier;
    for (const Release& release : {kA, kB, kC}) {
        ASSERT_EQ(RunRelease(release, L"/S").exitCode, 0u) << release.version;
        ExpectInstalled(release, earlier);
        earlier.push_back(release);
    }
    const auto events = LogEventsOf(kLog);
    EXPECT_TRUE(std::any_of(events.begin(), events.end(), [](const std::wstring& e) {
        return e.rfind(L"file removed (an earlier release's, not in this one) | ", 0) == 0 &&
               e.find(L"\\only-in-B.txt") != std::wstring::npos;
    })) << Cp936(Joined(events));
    EXPECT_FALSE(fs::exists(InstallFolder() / L"old")) << "A's folder went with its last file";
    fs::remove_all(kLog.parent_path());
    ExpectPurgeLeavesNothing(before);
}

// The same release over a copy with files deleted and cut short repairs
// them unattended, naming each; then the copy is whole and current again.
TEST(Releases, TheSameReleaseRepairsADamagedCopy) {
    ASSERT_EQ(RunRelease(kB, L"/S").exitCode, 0u);
    fs::remove(Installed("zqtip.exe"));
    fs::remove(Installed("data\\maps\\one.map"));
    fs::resize_file(Installed("new\\b.dat"), 3);

    const RunResult repair = RunRelease(kB, L"");
    EXPECT_EQ(repair.exitCode, 0u);
    EXPECT_FALSE(repair.mainWindowShown);
    const std::wstring size = std::to_wstring(ContentOf(FilesOf(kB).back()).size());
    for (const std::wstring& line : {std::wstring(L"file not as installed | zqtip.exe: missing"),
                                     std::wstring(L"file not as installed | data\\maps\\one.map: missing"),
                                     L"file not as installed | new\\b.dat: 3 bytes, installed with " + size,
                                     std::wstring(L"unattended repair of the copy in C:\\Program Files\\ZORozizir\\")})
        EXPECT_TRUE(LogSays(line)) << Cp936(line) << "\n" << Cp936(ReadUtf8(kLog));
    ExpectInstalled(kB, {});

    EXPECT_EQ(RunRelease(kB, L"/S").exitCode, 0u);
    EXPECT_TRUE(LogSays(L"files checked, 0 not as installed")) << Cp936(ReadUtf8(kLog));
    EXPECT_TRUE(LogSays(L"the installed copy is current: nothing to do"));
}
