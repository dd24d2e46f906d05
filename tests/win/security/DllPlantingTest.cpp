// A DLL beside the setup program (a Downloads folder) is never loaded into it.
// Wine, like Windows before the safe search order, would take such a DLL
// when asked for native DLLs first: the test asks for exactly that.
#include <gtest/gtest.h>

#include "WinTestSupport.h"

using namespace vx::test;

namespace {

const fs::path kDownloads = L"C:\\Downloads";
const fs::path kMarkers = L"C:\\planted";

// The planted DLL and the canary lie beside this test program.
fs::path TestProgram(const wchar_t* name) {
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    return fs::path(self).parent_path() / name;
}
fs::path PlantedDll() { return TestProgram(L"planted.dll"); }

// DLL names the setup program could otherwise pick up from its own folder.
const wchar_t* const kPlantedNames[] = {
    L"version", L"msimg32", L"windowscodecs", L"uxtheme", L"dwmapi", L"comctl32", L"propsys",
    L"oleacc", L"cryptbase", L"profapi", L"userenv", L"wtsapi32", L"shfolder", L"winmm", L"msi", L"riched20",
};

void PlantDlls() {
    HKEY overrides = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Wine\\DllOverrides", 0, nullptr, 0, KEY_SET_VALUE,
                              nullptr, &overrides, nullptr),
              ERROR_SUCCESS);
    for (const wchar_t* name : kPlantedNames) {
        fs::copy_file(PlantedDll(), kDownloads / (std::wstring(name) + L".dll"), fs::copy_options::overwrite_existing);
        // Native (the planted file) before Wine's built-in DLL, as Windows
        // would search the program's folder.
        const std::wstring order = L"native,builtin";
        RegSetValueExW(overrides, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(order.c_str()),
                       static_cast<DWORD>((order.size() + 1) * sizeof(wchar_t)));
    }
    RegCloseKey(overrides);
}

// The planted DLLs that were loaded, in lower case.
std::vector<std::wstring> Markers() {
    std::vector<std::wstring> names;
    if (!fs::exists(kMarkers)) return names;
    for (const auto& entry : fs::directory_iterator(kMarkers)) {
        std::wstring name = entry.path().filename().wstring();
        CharLowerW(name.data());
        names.push_back(name);
    }
    return names;
}

}  // namespace

TEST(DllPlanting, TheTestCatchesAProgramThatImportsVersionDll) {
    fs::create_directories(kDownloads);
    PlantDlls();
    fs::copy_file(TestProgram(L"planting_canary.exe"), kDownloads / L"canary.exe");
    ChildProcess canary(kDownloads / L"canary.exe");
    ASSERT_TRUE(canary.WaitForEnd(30000));
    EXPECT_EQ(Markers(), std::vector<std::wstring>{L"version.dll.loaded"});
}

TEST(DllPlanting, AFullInstallLoadsNoPlantedDll) {
    MakeSetup(kDownloads / L"Setup.exe", ProductFiles(), {'2', "t01:9"});
    PlantDlls();
    const RunResult run = RunSetup(kDownloads / L"Setup.exe");
    EXPECT_EQ(run.exitCode, 0u);
    EXPECT_TRUE(fs::exists(InstallFolder() / L"Install.log"));
    EXPECT_TRUE(WaitForStartedProgramsToEnd());  // the programs it started load DLLs too
    EXPECT_EQ(Markers(), std::vector<std::wstring>{});
}
