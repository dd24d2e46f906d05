// Install folders and entry paths past the old 260-character limit, and a
// /LOG= file in the install's way.
#include <shlobj.h>

#include <gtest/gtest.h>

#include <set>

#include "WinTestSupport.h"

using namespace vx::test;

namespace {

// Folders of the prefix that Wine links into the Linux home, where other
// programs of this machine write while the test runs.
bool LinkedToTheHome(const std::wstring& relative) {
    for (const int csidl : {CSIDL_TEMPLATES, CSIDL_PERSONAL, CSIDL_MYMUSIC, CSIDL_MYPICTURES, CSIDL_MYVIDEO}) {
        const std::wstring folder = SpecialFolder(csidl).wstring();
        if (folder.size() > 3 && _wcsicmp(folder.substr(3).c_str(), relative.c_str()) == 0) return true;
    }
    return false;
}

// Every file and folder below `root` (an extended-length path), by its path
// relative to it; Wine's own folder and links out of the prefix are left out.
void ListInto(const std::wstring& root, const std::wstring& relative, std::set<std::wstring>& paths) {
    WIN32_FIND_DATAW found{};
    const HANDLE search = FindFirstFileW((root + relative + L"*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        const std::wstring name = found.cFileName;
        if (name == L"." || name == L"..") continue;
        const std::wstring path = relative + name;
        if (relative.empty() && _wcsicmp(name.c_str(), L"windows") == 0) continue;
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) || LinkedToTheHome(relative + name)) continue;
        paths.insert(path);
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ListInto(root, path + L"\\", paths);
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

std::set<std::wstring> DriveListing() {
    std::set<std::wstring> paths;
    ListInto(L"\\\\?\\C:\\", L"", paths);
    return paths;
}

std::wstring Part(int number, std::size_t length) {
    std::wstring part = L"folder0" + std::to_wstring(number) + L"_";
    return part + std::wstring(length - part.size(), L'x');
}

std::string Narrow(const std::wstring& ascii) { return std::string(ascii.begin(), ascii.end()); }

}  // namespace

TEST(LongPaths, ALongInstallFolderAndDeepEntriesInstallAndNothingLandsOutside) {
    std::wstring parent = L"C:";  // 5 parts of 62: a 312-character folder
    for (int i = 1; i <= 5; ++i) parent += L"\\" + Part(i, 61);
    const std::wstring folder = parent + L"\\ZORozizir";
    auto files = ProductFiles();
    const std::wstring deep = Part(6, 90) + L"\\" + Part(7, 90) + L"\\" + Part(8, 90) + L"\\deep.dat";
    files.push_back(BytesEntry("data\\" + Narrow(deep), "deep entry"));
    MakeSetup(kSetup, files, {'2', "t01:9"});
    const auto before = DriveListing();

    RunOptions options;
    options.arguments = L"/S /D=" + parent;
    const RunResult run = RunSetup(kSetup, options);

    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, 0u);
    EXPECT_TRUE(run.dialogs.empty());
    const std::wstring extended = L"\\\\?\\" + folder + L"\\";
    for (const auto& file : files) {
        if (file.name == "config.ini") continue;
        const std::wstring name = file.name == files.back().name ? L"data\\" + deep : std::wstring();
        if (!name.empty()) {
            EXPECT_EQ(ReadBytes(extended + name), "deep entry");
        }
    }
    EXPECT_EQ(ReadBytes(extended + L"VazErevor.exe"), ContentOf(files[1]));
    // The settings file is the package's, with the area of its tag, in the
    // install folder.
    EXPECT_EQ(ReadBytes(extended + L"config.ini"),
              "[zqwebuserInfo]\r\nareaID=9\r\n[game]\r\nname=from-package\r\n");

    // Nothing new outside the install folder but the folders that lead to it.
    const std::wstring relativeFolder = folder.substr(3);
    for (const auto& path : DriveListing()) {
        if (before.count(path)) continue;
        const bool leadsThere = relativeFolder.rfind(path, 0) == 0 &&
                                (path.size() == relativeFolder.size() || relativeFolder[path.size()] == L'\\');
        const bool inside = path.rfind(relativeFolder + L"\\", 0) == 0;
        EXPECT_TRUE(leadsThere || inside) << "written outside the install folder: " << Narrow(path);
    }
}

TEST(LongPaths, ALogFileTheInstallWritesIsRefusedBeforeAnythingIsWritten) {
    MakeSetup(kSetup, ProductFiles(), {'2', "t01:9"});
    RunOptions options;
    options.arguments = L"/S /LOG=C:\\t2\\ZORozizir\\Install.log /D=C:\\t2";
    const RunResult run = RunSetup(kSetup, options);

    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, 5u);
    EXPECT_TRUE(run.dialogs.empty());
    // The folder holds the log only, and the log says why.
    std::set<std::wstring> inFolder;
    for (const auto& entry : fs::directory_iterator(L"C:\\t2\\ZORozizir")) inFolder.insert(entry.path().filename());
    EXPECT_EQ(inFolder, std::set<std::wstring>{L"Install.log"});
    const std::wstring log = ReadUtf8(L"C:\\t2\\ZORozizir\\Install.log");
    EXPECT_NE(log.find(L"install run refused | the /LOG= file is a file the install writes"), std::wstring::npos)
        << Narrow(log);
    EXPECT_NE(log.find(L"exit code | 5"), std::wstring::npos);
    EXPECT_EQ(ReadHklm32(L"SOFTWARE\\ZORozizir", L"path"), std::nullopt);
}
