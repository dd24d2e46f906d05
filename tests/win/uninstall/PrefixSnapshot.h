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

#include "WinTestSupport.h"

namespace vx::test {

inline fs::path QuickLaunchFolder() { return SpecialFolder(CSIDL_APPDATA) / L"Microsoft\\Internet Explorer\\Quick Launch"; }

// Wine's menu integration writes a freedesktop ".desktop" file for each
// link (also into the Desktop folder), on its own time, whatever
// WINEDLLOVERRIDES says: not a trace of the programs under test.
inline bool IsWineMenuFile(const std::wstring& name) {
    return name.size() > 8 && _wcsicmp(name.c_str() + name.size() - 8, L".desktop") == 0;
}

inline void ListFolder(const std::wstring& folder, const std::vector<std::wstring>& skipped,
                std::map<std::wstring, std::uintmax_t>& out) {
    WIN32_FIND_DATAW found{};
    const HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        const std::wstring name = found.cFileName;
        if (name == L"." || name == L"..") continue;
        const std::wstring path = folder + L"\\" + name;
        const auto same = [&](const std::wstring& other) { return _wcsicmp(path.c_str(), other.c_str()) == 0; };
        if (std::any_of(skipped.begin(), skipped.end(), same) || IsWineMenuFile(name)) continue;
        const bool isFolder = found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY;
        out[path] = isFolder ? 0 : (static_cast<std::uintmax_t>(found.nFileSizeHigh) << 32 | found.nFileSizeLow);
        if (isFolder && !(found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) ListFolder(path, skipped, out);
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

// Every file and folder of drive C:, with each file's size; but the stand-in
// programs' launch log, which the product's programs write when started (the
// install starts one). Without `systemFolder`, C:\windows is left out too,
// where neither program writes: the listing then takes a fraction of the
// time, for a table of many runs.
inline std::map<std::wstring, std::uintmax_t> FileListing(bool systemFolder = true) {
    std::map<std::wstring, std::uintmax_t> listing;
    std::vector<std::wstring> skipped{LaunchLog().wstring()};
    if (!systemFolder) skipped.push_back(L"C:\\windows");
    ListFolder(L"C:", skipped, listing);
    return listing;
}

inline void ListKey(HKEY root, const std::wstring& name, REGSAM view, const std::wstring& shown, std::set<std::wstring>& out) {
    // Wine's own state (mouse parameters of the input a test gives).
    if (shown == L"HKCU\\Software\\Wine") return;
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, name.c_str(), 0, KEY_READ | view, &key) != ERROR_SUCCESS) return;
    out.insert(shown);
    std::vector<std::wstring> subKeys;
    for (DWORD i = 0;; ++i) {
        wchar_t valueName[16384];
        DWORD nameLength = 16384, type = 0, size = 0;
        if (RegEnumValueW(key, i, valueName, &nameLength, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) break;
        std::vector<BYTE> data(size + 2);
        nameLength = 16384;
        RegEnumValueW(key, i, valueName, &nameLength, nullptr, &type, data.data(), &size);
        std::wstring bytes;
        for (DWORD b = 0; b < size; ++b) bytes += static_cast<wchar_t>(data[b] + 1);
        out.insert(shown + L" | " + valueName + L" = " + std::to_wstring(type) + L":" + bytes);
    }
    for (DWORD i = 0;; ++i) {
        wchar_t subName[256];
        DWORD length = 256;
        if (RegEnumKeyExW(key, i, subName, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        subKeys.push_back(subName);
    }
    RegCloseKey(key);
    for (const auto& sub : subKeys) ListKey(root, name + L"\\" + sub, view, shown + L"\\" + sub, out);
}

// Every key and value (with its data) where an install writes: HKLM\SOFTWARE
// in both views, HKCU\Software.
inline std::set<std::wstring> RegistryListing() {
    std::set<std::wstring> listing;
    ListKey(HKEY_LOCAL_MACHINE, L"SOFTWARE", KEY_WOW64_32KEY, L"HKLM32\\SOFTWARE", listing);
    ListKey(HKEY_LOCAL_MACHINE, L"SOFTWARE", KEY_WOW64_64KEY, L"HKLM64\\SOFTWARE", listing);
    ListKey(HKEY_CURRENT_USER, L"Software", 0, L"HKCU\\Software", listing);
    return listing;
}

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
