#pragma once
// The prefix's files and registry, listed before an install and compared
// after an uninstall: "leaves nothing behind" shown by what differs, not by a
// list of expected names.
#include <shlobj.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <set>

#include <gtest/gtest.h>

#include "PrefixListing.h"
#include "WinTestSupport.h"

namespace vx::test {

inline fs::path QuickLaunchFolder() { return SpecialFolder(CSIDL_APPDATA) / L"Microsoft\\Internet Explorer\\Quick Launch"; }

// The prefix's files and registry, as PrefixListing.h lists them.
inline std::map<std::wstring, std::uintmax_t> FileListing(bool systemFolder = true) { return ListPrefixFiles(systemFolder); }
inline std::set<std::wstring> RegistryListing() { return ListPrefixRegistry(); }

struct Snapshot {
    std::map<std::wstring, std::uintmax_t> files;
    std::set<std::wstring> registry;
    bool systemFolder = true;  // listed with C:\windows
};

// Every fresh prefix lacks what every Windows has: the parent keys of the
// uninstall entry and the auto-start value, and the quick-launch folder.
inline Snapshot MachineBeforeTheInstall(bool systemFolder = true) {
    for (const wchar_t* key : {L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall",
                               L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run"}) {
        HKEY created = nullptr;
        RegCreateKeyExW(HKEY_LOCAL_MACHINE, key, 0, nullptr, 0, KEY_ALL_ACCESS | KEY_WOW64_32KEY, nullptr, &created,
                        nullptr);
        RegCloseKey(created);
    }
    fs::create_directories(QuickLaunchFolder());
    Snapshot snapshot{FileListing(systemFolder), RegistryListing(), systemFolder};
    // A listing that missed the system's own files would compare nothing.
    if (systemFolder) EXPECT_TRUE(snapshot.files.count(L"C:\\windows\\system32\\kernel32.dll"));
    EXPECT_TRUE(snapshot.files.count(L"C:\\users"));
    EXPECT_TRUE(snapshot.registry.count(L"HKLM32\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall"));
    return snapshot;
}

inline std::string Shown(const std::wstring& text) { return Cp936(text); }

// What differs from `before`: paths added and paths gone (or changed in size).
inline void ExpectOnlyAdded(const Snapshot& before, const std::set<std::wstring>& allowedAdditions) {
    const auto files = FileListing(before.systemFolder);
    std::set<std::wstring> added, gone;
    for (const auto& [path, size] : files)
        if (!before.files.count(path) && !allowedAdditions.count(path)) added.insert(path);
    for (const auto& [path, size] : before.files) {
        const auto now = files.find(path);
        if (now == files.end() || now->second != size) gone.insert(path);
    }
    for (const auto& path : allowedAdditions)
        EXPECT_TRUE(files.count(path)) << "should have stayed: " << Shown(path);
    for (const auto& path : added) ADD_FAILURE() << "left behind: " << Shown(path);
    for (const auto& path : gone) ADD_FAILURE() << "removed or changed, though the install did not write it: " << Shown(path);
    const auto registry = RegistryListing();
    std::vector<std::wstring> regAdded, regGone;
    std::set_difference(registry.begin(), registry.end(), before.registry.begin(), before.registry.end(),
                        std::back_inserter(regAdded));
    std::set_difference(before.registry.begin(), before.registry.end(), registry.begin(), registry.end(),
                        std::back_inserter(regGone));
    for (const auto& entry : regAdded) ADD_FAILURE() << "registry left behind: " << Shown(entry.substr(0, 200));
    for (const auto& entry : regGone) ADD_FAILURE() << "registry removed: " << Shown(entry.substr(0, 200));
}

// The folder the uninstaller's own file moves to (in the temporary folder,
// or at the root of the install folder's drive) goes once it has ended.
inline bool TemporaryCopyGone(const fs::path& installDrive = L"C:\\") {
    wchar_t temp[MAX_PATH + 1] = {};
    GetTempPathW(MAX_PATH + 1, temp);
    return WaitUntil(
        [&] {
            for (const fs::path& folder : {fs::path(temp), installDrive}) {
                std::error_code error;
                for (const auto& entry : fs::directory_iterator(folder, error))
                    if (entry.path().filename().wstring().rfind(L"VEvoredUninstall-", 0) == 0) return false;
            }
            return true;
        },
        120000);
}

// The copy's uninstaller run quietly with /PURGE (the player's settings go
// too): the prefix is then as `before`.
inline void ExpectPurgeLeavesNothing(const Snapshot& before) {
    RunOptions purge;
    purge.arguments = L"/S /PURGE";
    EXPECT_EQ(RunSetup(InstallFolder() / L"UnInstall.exe", purge).exitCode, 0u);
    ASSERT_TRUE(TemporaryCopyGone());
    ExpectOnlyAdded(before, {});
}

inline bool DriveIsEmpty(const fs::path& drive) {
    WIN32_FIND_DATAW found{};
    const HANDLE search = FindFirstFileW((drive / L"*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return true;
    bool empty = true;
    do {
        empty = empty && (wcscmp(found.cFileName, L".") == 0 || wcscmp(found.cFileName, L"..") == 0);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return empty;
}

}  // namespace vx::test
