#include "PrefixListing.h"

#include <windows.h>

#include <algorithm>
#include <vector>

#include "WinTestSupport.h"

namespace vx::test {

namespace {

// Wine's menu integration writes a ".desktop" file for each link on its own
// time: not a trace of the programs under test.
bool IsWineMenuFile(const std::wstring& name) {
    return name.size() > 8 && _wcsicmp(name.c_str() + name.size() - 8, L".desktop") == 0;
}

void ListFolder(const std::wstring& folder, const std::vector<std::wstring>& skipped,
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

void ListKey(HKEY root, const std::wstring& name, REGSAM view, const std::wstring& shown, std::set<std::wstring>& out) {
    if (shown == L"HKCU\\Software\\Wine") return;
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, name.c_str(), 0, KEY_READ | view, &key) != ERROR_SUCCESS) return;
    out.insert(shown);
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
    std::vector<std::wstring> subKeys;
    for (DWORD i = 0;; ++i) {
        wchar_t subName[256];
        DWORD length = 256;
        if (RegEnumKeyExW(key, i, subName, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        subKeys.push_back(subName);
    }
    RegCloseKey(key);
    for (const auto& sub : subKeys) ListKey(root, name + L"\\" + sub, view, shown + L"\\" + sub, out);
}

}  // namespace

std::map<std::wstring, std::uintmax_t> ListPrefixFiles(bool systemFolder) {
    std::map<std::wstring, std::uintmax_t> files;
    std::vector<std::wstring> skipped{LaunchLog().wstring()};
    if (!systemFolder) skipped.push_back(L"C:\\windows");
    ListFolder(L"C:", skipped, files);
    return files;
}

std::set<std::wstring> ListPrefixRegistry() {
    std::set<std::wstring> registry;
    ListKey(HKEY_LOCAL_MACHINE, L"SOFTWARE", KEY_WOW64_32KEY, L"HKLM32\\SOFTWARE", registry);
    ListKey(HKEY_LOCAL_MACHINE, L"SOFTWARE", KEY_WOW64_64KEY, L"HKLM64\\SOFTWARE", registry);
    ListKey(HKEY_CURRENT_USER, L"Software", 0, L"HKCU\\Software", registry);
    return registry;
}

PrefixListing ListPrefix(bool systemFolder) { return {ListPrefixFiles(systemFolder), ListPrefixRegistry()}; }

std::wstring DifferencesBetween(const PrefixListing& before, const PrefixListing& after) {
    std::wstring differences;
    for (const auto& [path, size] : after.files) {
        const auto was = before.files.find(path);
        if (was == before.files.end()) differences += L"added: " + path + L"\n";
        else if (was->second != size) differences += L"changed: " + path + L"\n";
    }
    for (const auto& [path, size] : before.files)
        if (!after.files.count(path)) differences += L"gone: " + path + L"\n";
    for (const auto& entry : after.registry)
        if (!before.registry.count(entry)) differences += L"registry added: " + entry.substr(0, 200) + L"\n";
    for (const auto& entry : before.registry)
        if (!after.registry.count(entry)) differences += L"registry gone: " + entry.substr(0, 200) + L"\n";
    return differences;
}

}  // namespace vx::test
