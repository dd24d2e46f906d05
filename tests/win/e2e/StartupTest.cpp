// The four start-up outcomes, with real processes, registry and files.
#include <cwchar>
#include <string>

#include <gtest/gtest.h>
#include <zlib.h>

#include "WinTestSupport.h"

using namespace vx::test;

namespace {

const std::wstring kProductKey = L"SOFTWARE\\ZORozizir";

void MakeProductSetup(std::optional<char> mode, std::optional<std::string> tags = std::nullopt) {
    MakeSetup(kSetup, ProductFiles(), {mode, std::move(tags)});
}

// Puts a main program in `folder` and registers it as the installed copy.
void InstallOlderCopy(const fs::path& folder, const fs::path& mainProgram) {
    fs::create_directories(folder);
    fs::copy_file(mainProgram, folder / L"VazErevor.exe", fs::copy_options::overwrite_existing);
    WriteHklm32(kProductKey, L"path", folder.wstring());
}

// The package reads until its manifest; the first file's size no longer
// matches the payload.
void DamageManifest(const fs::path& setup) {
    std::string bytes = ReadBytes(setup);
    const std::size_t stub = fs::file_size(DistPath(L"Install.exe"));
    const std::size_t at = bytes.find("UnInstall.exe|", stub);
    ASSERT_NE(at, std::string::npos);
    const std::size_t size = bytes.find('|', at + 14) + 1;  // after name|dir|
    bytes[size] = bytes[size] == '9' ? '1' : bytes[size] + 1;
    WriteBytes(setup, bytes);
}

// The tag length is no number.
void BreakTrailer(const fs::path& setup) {
    std::string bytes = ReadBytes(setup);
    bytes.replace(bytes.size() - 4, 4, "00x5");
    WriteBytes(setup, bytes);
}

void InstallThisSetup() {
    ASSERT_EQ(RunSetup(kSetup).exitCode, 0u);
    ASSERT_EQ(LaunchLines().size(), 1u);
    fs::remove(InstallFolder() / L"Install.log");
}

void PlaceNewerCopy() { InstallOlderCopy(InstallFolder(), VariantPath(L"1.2.1122.0\\VazErevor.exe")); }

// An installed copy as new as the setup or newer, and what became of the
// setup file since.
struct CurrentCopyCase {
    const char* name;
    void (*install)();
    void (*damage)(const fs::path& setup);  // may be null
    bool refused;  // the damage stops the run before the copy is started
    DWORD exitCode = 0;  // when not refused: 7 for a newer copy (nothing installed)
};
void PrintTo(const CurrentCopyCase& copy, std::ostream* out) { *out << copy.name; }

}  // namespace

class CurrentCopy : public testing::TestWithParam<CurrentCopyCase> {};

// A current copy needs nothing from the package (a newer one is never
// replaced by an older release: exit code 7): it is started hidden, from
// where the setup program runs, and nothing is installed, a damaged package
// included; only a malformed trailer is refused, before anything else.
TEST_P(CurrentCopy, IsStartedHiddenAndNothingIsInstalled) {
    MakeProductSetup('2', "t01:9");
    GetParam().install();
    const std::string mainProgram = ReadBytes(InstallFolder() / L"VazErevor.exe");
    const std::size_t startsBefore = LaunchLines().size();
    if (GetParam().damage) GetParam().damage(kSetup);

    const RunResult run = RunSetup(kSetup);
    ASSERT_FALSE(run.timedOut);
    EXPECT_FALSE(run.mainWindowShown);
    EXPECT_FALSE(fs::exists(InstallFolder() / L"Install.log"));
    EXPECT_EQ(ReadBytes(InstallFolder() / L"VazErevor.exe"), mainProgram);
    const auto lines = LaunchLines();
    if (GetParam().refused) {
        EXPECT_EQ(run.exitCode, 2u);
        ASSERT_EQ(run.dialogs.size(), 1u);
        EXPECT_EQ(run.dialogs[0].text.rfind(L"安装文件已损坏或不完整，请重新下载安装程序。", 0), 0u);
        EXPECT_EQ(lines.size(), startsBefore) << "the installed copy was started";
    } else {
        EXPECT_EQ(run.exitCode, GetParam().exitCode);
        EXPECT_TRUE(run.dialogs.empty());
        ASSERT_EQ(lines.size(), startsBefore + 1);
        EXPECT_EQ(lines.back(), L"C:\\Program Files\\ZORozizir\\VazErevor.exe||C:\\Downloads|hidden");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Copies, CurrentCopy,
    testing::Values(CurrentCopyCase{"SameVersion", InstallThisSetup, nullptr, false},
                    CurrentCopyCase{"NewerVersion", PlaceNewerCopy, nullptr, false, 7},
                    CurrentCopyCase{"DamagedManifest", InstallThisSetup, DamageManifest, false},
                    CurrentCopyCase{"MalformedTrailer", InstallThisSetup, BreakTrailer, true}),
    [](const testing::TestParamInfo<CurrentCopyCase>& info) { return std::string(info.param.name); });

// An older copy: where it lies and which program file it has.
struct OlderCopyCase {
    const char* name;
    const wchar_t* folder;
    const wchar_t* variant;
};
void PrintTo(const OlderCopyCase& copy, std::ostream* out) { *out << copy.name; }

class OlderCopy : public testing::TestWithParam<OlderCopyCase> {};

// Whatever the marker says, an older copy is replaced unattended in its own
// folder (a Chinese name included), which the run takes with its trailing "\".
TEST_P(OlderCopy, IsReplacedUnattendedInItsOwnFolder) {
    const fs::path folder = GetParam().folder;
    InstallOlderCopy(folder, VariantPath(GetParam().variant));
    MakeProductSetup('1', "t01:7");

    const RunResult run = RunSetup(kSetup);
    EXPECT_EQ(run.exitCode, 0u);
    EXPECT_FALSE(run.mainWindowShown);
    EXPECT_TRUE(run.dialogs.empty());
    EXPECT_EQ(ReadHklm32(kProductKey, L"path"), folder.wstring() + L"\\");
    EXPECT_EQ(ReadHklm32(kProductKey, L"version"), L"1.2.1121.0");
    EXPECT_EQ(ReadBytes(folder / L"VazErevor.exe"), ReadBytes(DistPath(L"product\\VazErevor.exe")));
    EXPECT_EQ(ReadBytes(folder / L"说明.txt"), Cp936(L"欢迎使用"));
    EXPECT_TRUE(fs::exists(folder / L"Install.log"));
    EXPECT_FALSE(fs::exists(InstallFolder()));
    const auto lines = LaunchLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], folder.wstring() + L"\\VazErevor.exe|start|" + folder.wstring() + L"|normal");
}

INSTANTIATE_TEST_SUITE_P(
    Copies, OlderCopy,
    testing::Values(OlderCopyCase{"OlderVersion", L"C:\\Games\\ZORozizir", L"1.2.1120.0\\VazErevor.exe"},
                    OlderCopyCase{"Unversioned", L"C:\\Games\\ZORozizir", L"unversioned\\VazErevor.exe"},
                    OlderCopyCase{"ChineseFolder", L"C:\\游戏\\魔域", L"1.2.1120.0\\VazErevor.exe"}),
    [](const testing::TestParamInfo<OlderCopyCase>& info) { return std::string(info.param.name); });

class WizardMarker : public testing::TestWithParam<std::optional<char>> {};

TEST_P(WizardMarker, ShowsTheWindowAndInstallsNothingUntilAsked) {
    MakeProductSetup(GetParam());
    RunOptions options;
    options.onMainWindow = [](HWND window) {
        PostMessageW(window, WM_CLOSE, 0, 0);
        return true;
    };
    const RunResult run = RunSetup(kSetup, options);
    EXPECT_TRUE(run.mainWindowShown);
    EXPECT_EQ(run.exitCode, 3u);  // closed before installing: cancelled
    EXPECT_FALSE(fs::exists(InstallFolder()));
}

INSTANTIATE_TEST_SUITE_P(Markers, WizardMarker, testing::Values(std::optional<char>('1'), std::optional<char>()));

namespace {

// Holds the single-instance mutex as another copy would, until the run ends.
HANDLE AnotherCopyRuns() {
    MakeProductSetup('2');
    return CreateMutexW(nullptr, FALSE, L"VEvored安装包");
}

HANDLE UnattendedPackage() {
    MakeProductSetup('2');
    return nullptr;
}

HANDLE DamagedPackage() {
    MakeProductSetup('2');
    DamageManifest(kSetup);
    return nullptr;
}

// A run that decides without the wizard, and how it ends.
struct HiddenRunCase {
    const char* name;
    HANDLE (*prepare)();  // returns a handle to close once the run is over, or null
    DWORD exitCode;
    const wchar_t* message;  // the one message box's text, or null for none
    bool messageWithDetails;  // the text goes on with what was found
    bool installs;
};
void PrintTo(const HiddenRunCase& c, std::ostream* out) { *out << c.name; }

}  // namespace

class HiddenRun : public testing::TestWithParam<HiddenRunCase> {};

TEST_P(HiddenRun, NeverShowsTheWindow) {
    const HiddenRunCase& c = GetParam();
    const HANDLE held = c.prepare();
    const RunResult run = RunSetup(kSetup);
    if (held) CloseHandle(held);

    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, c.exitCode);
    EXPECT_FALSE(run.mainWindowShown);
    if (c.message) {
        ASSERT_EQ(run.dialogs.size(), 1u);
        EXPECT_EQ(run.dialogs[0].caption, L"系统提示");
        const std::wstring& text = run.dialogs[0].text;
        EXPECT_EQ(c.messageWithDetails ? text.substr(0, std::wcslen(c.message)) : text, c.message) << Cp936(text);
    } else {
        EXPECT_TRUE(run.dialogs.empty());
    }
    EXPECT_EQ(fs::exists(InstallFolder() / L"Install.log"), c.installs);
    if (!c.installs) {
        EXPECT_FALSE(fs::exists(InstallFolder()));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Startup, HiddenRun,
    testing::Values(
        // Another copy runs: it says so and ends.
        HiddenRunCase{"SecondInstance", AnotherCopyRuns, 4, L"VEvored安装包已经运行.", false, false},
        HiddenRunCase{"UnattendedMarker", UnattendedPackage, 0, nullptr, false, true},
        // Without a current copy a damaged manifest is refused before
        // anything is written.
        HiddenRunCase{"DamagedPackage", DamagedPackage, 2, L"安装文件已损坏或不完整，请重新下载安装程序。", true,
                      false}),
    [](const testing::TestParamInfo<HiddenRunCase>& info) { return std::string(info.param.name); });

namespace {

// A copy of the bare setup program whose picture `name` is not a picture.
fs::path StubWithBrokenPicture(const wchar_t* name, const std::string& bytes) {
    const fs::path stub = L"C:\\work\\Install-broken.exe";
    fs::create_directories(stub.parent_path());
    fs::copy_file(DistPath(L"Install.exe"), stub, fs::copy_options::overwrite_existing);
    // The picture keeps its language; only its bytes change.
    WORD language = 0;
    {
        const HMODULE image = LoadLibraryExW(stub.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        if (!image) throw std::runtime_error("cannot read the stub's resources");
        EnumResourceLanguagesW(
            image, MAKEINTRESOURCEW(10), name,
            [](HMODULE, LPCWSTR, LPCWSTR, WORD found, LONG_PTR out) -> BOOL {
                *reinterpret_cast<WORD*>(out) = found;
                return FALSE;
            },
            reinterpret_cast<LONG_PTR>(&language));
        FreeLibrary(image);
    }
    const HANDLE update = BeginUpdateResourceW(stub.c_str(), FALSE);
    if (!update || !UpdateResourceW(update, MAKEINTRESOURCEW(10), name, language,
                                    const_cast<char*>(bytes.data()), static_cast<DWORD>(bytes.size())) ||
        !EndUpdateResourceW(update, FALSE))
        throw std::runtime_error("cannot replace the picture");
    return stub;
}

// A PNG whose chunks are all whole (lengths and checksums hold) but whose
// pixel data is no zlib stream: only decoding it finds the fault.
std::string WholePngThatCannotBeDecoded() {
    std::string png("\x89PNG\r\n\x1A\n", 8);
    const auto chunk = [&png](const std::string& typeAndData) {
        const std::size_t length = typeAndData.size() - 4;
        for (int shift = 24; shift >= 0; shift -= 8) png += static_cast<char>(length >> shift);
        const uLong crc =
            crc32(0, reinterpret_cast<const Bytef*>(typeAndData.data()), static_cast<uInt>(typeAndData.size()));
        png += typeAndData;
        for (int shift = 24; shift >= 0; shift -= 8) png += static_cast<char>(crc >> shift);
    };
    chunk(std::string("IHDR\0\0\x02\x4F\0\0\x01\x87\x08\x02\0\0\0", 17));  // 591 x 391, RGB
    chunk("IDATnot a zlib stream");
    chunk("IEND");
    return png;
}

}  // namespace

// A form that cannot be built is reported like any other error: a message,
// a failure status, no window and nothing written. A damaged picture is
// found by every run; one that only decoding finds, by the wizard, before
// its window shows (an unattended run decodes no picture).
TEST(Startup, PictureThatCannotBeDecodedIsReported) {
    const struct {
        const char* what;
        std::string bytes;
        std::string modes;
        const wchar_t* told;  // in the message: which check found it
    } cases[] = {{"not a PNG", "not a picture at all", "12", L"BG_FINISH is damaged"},
                 {"a whole PNG without pixel data", WholePngThatCannotBeDecoded(), "1", L"picture decoding failed"}};
    for (const auto& broken : cases) {
        const fs::path stub = StubWithBrokenPicture(L"BG_FINISH", broken.bytes);
        for (const char mode : broken.modes) {
            SCOPED_TRACE(std::string(broken.what) + ", mode " + mode);
            MakeSetup(kSetup, ProductFiles(), {mode, std::nullopt}, stub);
            const RunResult run = RunSetup(kSetup);
            ASSERT_FALSE(run.timedOut);
            EXPECT_EQ(run.exitCode, 1u);
            ASSERT_EQ(run.dialogs.size(), 1u);
            EXPECT_NE(run.dialogs[0].text.find(broken.told), std::wstring::npos) << run.dialogs[0].text.size();
            EXPECT_FALSE(run.mainWindowShown);
            EXPECT_FALSE(fs::exists(InstallFolder()));
        }
    }
}
