// Links that an ordinary user can plant where the elevated programs work (the
// install folder, the staging folder, Install.log) never turn the setup
// program or the uninstaller against files outside: canary files outside stay
// byte for byte, in every run, and the run's log tells of each link met.
// Under Wine a Unix symbolic link made inside the prefix is such a link (one
// to a folder shows as a reparse point; Win32 calls follow both kinds).
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "WinTestSupport.h"
#include "WizardWindow.h"

using namespace vx::test;

namespace {

const fs::path kCanary = L"C:\\canary";
const fs::path kCanaryFile = kCanary / L"important.txt";
const fs::path kSetupLog = L"C:\\setup.log";
const fs::path kUninstallLog = L"C:\\uninstall.log";
const fs::path kStaging = InstallFolder() / L"~VEvored.staging";

// Every file and folder below `folder`, with its bytes; links not followed.
// Nothing when the folder itself is gone.
std::map<std::wstring, std::string> Contents(const fs::path& folder) {
    std::map<std::wstring, std::string> contents;
    std::error_code gone;
    for (const auto& item : fs::recursive_directory_iterator(folder, gone))
        contents[item.path().wstring()] = item.is_directory() ? std::string("<folder>") : ReadBytes(item.path());
    return contents;
}

void WriteFile(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    WriteBytes(file, bytes);
}

// Files outside every folder the programs work in.
std::map<std::wstring, std::string> PlantCanaries() {
    WriteFile(kCanaryFile, "canary: must stay");
    WriteFile(kCanary / L"sub\\deep.txt", "canary below a folder");
    WriteFile(kCanary / L"maps\\one.map", "canary with an installed file's name");
    WriteFile(kCanary / L"d00\\x.dat", "canary");
    return Contents(kCanary);
}

// The Unix path of a Windows one (Wine's own export).
std::wstring UnixPath(const fs::path& path) {
    using ToUnix = char*(CDECL*)(LPCWSTR);
    const auto toUnix =
        reinterpret_cast<ToUnix>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (!toUnix) return {};
    char* unix = toUnix(path.c_str());
    if (!unix) return {};
    const std::wstring wide = fs::path(std::u8string(reinterpret_cast<const char8_t*>(unix))).wstring();
    HeapFree(GetProcessHeap(), 0, unix);
    return wide;
}

// A Unix symbolic link at `at` to `target`, made by the Unix `ln` (Wine
// starts Unix programs); Wine's CreateSymbolicLinkW makes nothing.
void PlantLink(const fs::path& at, const fs::path& target) {
    fs::create_directories(at.parent_path());
    const std::wstring link = UnixPath(at.parent_path()) + L"/" + at.filename().wstring();
    std::wstring line = L"ln -s \"" + UnixPath(target) + L"\" \"" + link + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    ASSERT_TRUE(CreateProcessW(L"Z:\\bin\\ln", line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info));
    WaitForSingleObject(info.hProcess, 30000);
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
    // Its exit code does not come through Wine: the link itself is the proof.
    ASSERT_TRUE(WaitUntil([&] { return GetFileAttributesW(at.c_str()) != INVALID_FILE_ATTRIBUTES; }))
        << Cp936(at.wstring());
}

RunResult Silent(const fs::path& program, const std::wstring& arguments, RunOptions options = {}) {
    options.arguments = L"/S " + arguments;
    return RunSetup(program, options);
}

RunResult InstallSilently(RunOptions options = {}) {
    return Silent(kSetup, L"/LOG=" + kSetupLog.wstring(), std::move(options));
}

// What a run's log says of the links it met.
std::vector<std::wstring> LinkEvents(const fs::path& log) {
    std::vector<std::wstring> links;
    for (const auto& event : LogEventsOf(log))
        if (event.find(L"(its target left alone)") != std::wstring::npos ||
            event.find(L"link left alone") != std::wstring::npos ||
            event.find(L"a link stands") != std::wstring::npos)
            links.push_back(event);
    return links;
}

// The placements an ordinary user can make.
void LinkPayloadFolder() { PlantLink(InstallFolder() / L"data", kCanary); }
void LinkPayloadFile() { PlantLink(InstallFolder() / L"empty.dat", kCanaryFile); }
void LinkStagingName() { PlantLink(kStaging, kCanary); }
// At the names the run writes when the staging folder is the test's, at
// names of their own while a run has it.
void LinkInsideStaging(const wchar_t* folderName = L"data", const wchar_t* fileName = L"empty.dat") {
    fs::create_directories(kStaging);
    PlantLink(kStaging / folderName, kCanary);
    PlantLink(kStaging / fileName, kCanaryFile);
}
void NameAnEntryThroughALink() {
    PlantLink(InstallFolder() / L"lnk", kCanary);
    const fs::path log = InstallFolder() / L"Install.log";
    WriteBytes(log, ReadBytes(log) + "lnk\\important.txt\r\nlnk\\sub\\deep.txt\r\n");
}

// The product's files with an older main program: a later run is an update.
std::vector<vx::PackageInput> OlderProductFiles() {
    auto files = ProductFiles();
    for (auto& file : files)
        if (file.name == "VazErevor.exe") file = FileEntry("VazErevor.exe", VariantPath(L"1.2.1120.0\\VazErevor.exe"));
    return files;
}

void Install(const std::vector<vx::PackageInput>& files = ProductFiles()) {
    MakeSetup(kSetup, files, {'2', std::nullopt});
    ASSERT_EQ(InstallSilently().exitCode, 0u);
    ASSERT_TRUE(WaitForStartedProgramsToEnd());
    fs::remove(kSetupLog);
}

struct LinkCase {
    const char* name;
    std::function<void()> before;  // the state the run starts from, links planted
    // The run; returns the log that must tell of the links.
    std::function<fs::path()> run;
};
void PrintTo(const LinkCase& c, std::ostream* out) { *out << c.name; }

// A fresh install into a folder with the links already there.
fs::path FreshInstall() {
    MakeSetup(kSetup, ProductFiles(), {'2', std::nullopt});
    InstallSilently();
    return kSetupLog;
}

// An update over the older copy installed before.
fs::path Update() { return FreshInstall(); }

// A file of the install that is a link is replaced as a link: the name holds
// the package's bytes afterwards, the link's target its own.
fs::path InstallReplacingTheFileLink() {
    const fs::path log = FreshInstall();
    EXPECT_EQ(ReadBytes(InstallFolder() / L"empty.dat"), "");
    const auto links = LinkEvents(log);
    EXPECT_TRUE(std::any_of(links.begin(), links.end(), [](const std::wstring& e) {
        return e.find(L"empty.dat") != std::wstring::npos;
    })) << Cp936(Joined(links));
    return log;
}

fs::path Uninstall(const std::wstring& more) {
    Silent(InstallFolder() / L"UnInstall.exe", L"/LOG=" + kUninstallLog.wstring() + more);
    return kUninstallLog;
}

const LinkCase kCases[] = {
    {"freshInstallWithStagingNameLinked", LinkStagingName, FreshInstall},
    {"freshInstallOverLinkedPayload", [] { LinkPayloadFolder(); LinkPayloadFile(); }, InstallReplacingTheFileLink},
    {"freshInstallWithLinksInsideStaging", [] { LinkInsideStaging(); }, FreshInstall},
    {"updateOverLinkedPayload",
     [] { Install(OlderProductFiles()); fs::remove_all(InstallFolder() / L"data"); fs::remove(InstallFolder() / L"empty.dat");
          LinkPayloadFolder(); LinkPayloadFile(); },
     InstallReplacingTheFileLink},
    {"updateWithLinksInsideStaging", [] { Install(OlderProductFiles()); LinkInsideStaging(); }, Update},
    {"killedRunsTemporariesClearedPastLinks",
     [] {
         MakeSetup(kSetup, ProductFiles(), {'2', std::nullopt});
         RunOptions options;
         options.endAtNote = [](const std::wstring& note) { return note.rfind(L"entry 3 ", 0) == 0; };
         ASSERT_EQ(Silent(kSetup, L"", options).exitCode, kEndedFromOutside);
         ASSERT_TRUE(fs::exists(kStaging)) << "the temporaries of the ended run";
         LinkInsideStaging(L"planted", L"planted.txt");
     },
     FreshInstall},
    {"cancelledInstallClearsStagingPastALinkPlantedMeanwhile", [] {},
     [] {
         wizard::MakeWizardSetup(ProductFiles());
         RunOptions options;
         options.arguments = L"/LOG=" + kSetupLog.wstring();
         bool cancelled = false;
         options.onDebugNote = [&](const std::wstring& note, HWND window) {
             if (cancelled || !window || note.rfind(L"entry 3 ", 0) != 0) return;
             LinkInsideStaging(L"planted", L"planted.txt");
             wizard::QueueClick(window, wizard::kMainButton);  // cancel, on the progress page
             cancelled = true;
         };
         const RunResult run = wizard::RunWizard(
             [](HWND window) {
                 ASSERT_TRUE(wizard::WaitForPage(window, wizard::Page::Welcome));
                 wizard::Click(window, wizard::kMainButton);
             },
             options);
         EXPECT_TRUE(cancelled);
         EXPECT_EQ(run.exitCode, 3u);
         return kSetupLog;
     }},
    {"uninstallPastLinkedPayloadAndALogEntryThroughALink",
     [] { Install(); fs::remove_all(InstallFolder() / L"data"); fs::remove(InstallFolder() / L"empty.dat");
          LinkPayloadFolder(); LinkPayloadFile(); NameAnEntryThroughALink(); },
     [] { return Uninstall(L""); }},
    {"purgingUninstallPastTheSameLinks",
     [] { Install(); fs::remove_all(InstallFolder() / L"data"); fs::remove(InstallFolder() / L"empty.dat");
          LinkPayloadFolder(); LinkPayloadFile(); NameAnEntryThroughALink(); },
     [] { return Uninstall(L" /PURGE"); }},
};

}  // namespace

class LinkPlacement : public testing::TestWithParam<LinkCase> {};

TEST_P(LinkPlacement, LeavesEveryFileOutsideAsItWasAndLogsTheLinks) {
    const auto canaries = PlantCanaries();
    GetParam().before();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(Contents(kCanary), canaries) << "the placements themselves change nothing outside";

    const fs::path log = GetParam().run();
    ASSERT_TRUE(WaitForStartedProgramsToEnd());
    EXPECT_EQ(Contents(kCanary), canaries);
    EXPECT_FALSE(LinkEvents(log).empty()) << Cp936(Joined(LogEventsOf(log)));
}

INSTANTIATE_TEST_SUITE_P(Table, LinkPlacement, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });
