#include "run/uComm.h"

#include <windows.h>

#include "base/PackageError.h"
#include "base/VersionText.h"
#include "engine/Extraction.h"
#include "engine/UpdateDecision.h"
#include "engine/package/PackageFiles.h"
#include "engine/package/PackageReader.h"
#include "platform/TextCp936.h"
#include "platform/win/Application.h"
#include "platform/win/Files.h"
#include "platform/win/FileSource.h"
#include "platform/win/FileVersion.h"
#include "platform/win/Registry.h"
#include "platform/win/Shell.h"
#include "run/ErrorText.h"
#include "run/PackageTags.h"
#include "run/RunReport.h"
#include "run/WholeCopy.h"

TGameZQInfo GameInfo;
bool OverwriteInstall = false;
std::string PreviousInstallDir;
bool NewerCopyInstalled = false;
bool RepairingCopy = false;
bool UpdateSetup = false;
bool UpdateRefused = false;

using namespace vx::win;

bool IsUnattendedInstall() { return GameInfo.AZFS == kUnattendedMarker || OverwriteInstall; }

void ReadPackageTags() {
    const std::wstring ownPath = FileSource::OwnPath();
    FileSource setupFile(ownPath);
    // Only the file name is converted: a folder above it whose name code page
    // 936 cannot write ("Jörg") must not lose the tags the name carries.
    const std::size_t folderEnd = ownPath.find_last_of(L"\\/");
    const std::wstring fileName = folderEnd == std::wstring::npos ? ownPath : ownPath.substr(folderEnd + 1);
    GameInfo = vx::ReadPackageTags(setupFile, vx::WideToCp936(fileName).value_or(std::string{}));
    try {
        UpdateSetup = vx::CarriesUpdate(setupFile);
    } catch (const vx::PackageError&) {
        // A package that cannot be located is refused by the layout check.
    }
}

void CheckPackageLayout() {
    FileSource setupFile(FileSource::OwnPath());
    const vx::PackageFiles package = vx::ReadPackageFiles(setupFile);
    const std::string kind = package.update ? "update from release " + package.update->fromRelease + " to " +
                                                  package.update->toRelease + ", " +
                                                  std::to_string(package.written.size()) + " files carried, "
                                            : std::string();
    SetupLog.Note("package checked", kind + std::to_string(package.installed.size()) + " files, marker \"" +
                                         GameInfo.AZFS + "\", area \"" + GameInfo.AreaID + "\"");
}

namespace {
std::string VersionText(const std::optional<FileVersion>& version) {
    return version ? vx::FormatVersionText(version->ms, version->ls) : "0";
}

// An update setup over the installed copy (none when `installed` is empty):
// true when nothing is to be installed.
bool UpdateFinds(const std::optional<std::string>& installed, bool pending, const std::string& folder) {
    vx::win::FileSource setupFile(vx::win::FileSource::OwnPath());
    const vx::PackageFiles package = vx::ReadPackageFiles(setupFile);
    const vx::UpdateDecision decision =
        vx::DecideUpdate(installed, pending, package.update->fromRelease, package.update->toRelease);
    SetupLog.Note("update", decision.why);
    switch (decision.start) {
        case vx::UpdateStart::Apply:
            OverwriteInstall = true;
            PreviousInstallDir = folder;
            return false;
        case vx::UpdateStart::Current: return true;
        case vx::UpdateStart::NewerInstalled: NewerCopyInstalled = true; return true;
        case vx::UpdateStart::NotTheBase: UpdateRefused = true; return true;
    }
    return true;
}
}  // namespace

std::string GetFileVersionText(const std::string& path) {
    if (!FileExists(path)) return "0";
    return VersionText(ReadFileVersion(path));
}

bool IsInstalledUpToDate() {
    PreviousInstallDir.clear();
    OverwriteInstall = false;
    NewerCopyInstalled = false;
    RepairingCopy = false;
    UpdateRefused = false;
    std::string installed;
    {
        TRegistry registry(HKEY_LOCAL_MACHINE);
        if (!registry.OpenKey(kProductKey, false)) {
            SetupLog.Note("installed copy", "none (no product key)");
            return UpdateSetup && UpdateFinds(std::nullopt, false, {});
        }
        installed = registry.ReadString("path") + kMainProgram;
    }
    if (!FileExists(installed)) {
        SetupLog.Note("installed copy", "none (" + installed + " does not exist)");
        return UpdateSetup && UpdateFinds(std::nullopt, false, {});
    }
    // Read through the wide path: the setup program may lie in a folder whose
    // name code page 936 cannot write.
    const std::string mine = VersionText(ReadFileVersion(FileSource::OwnPath()));
    const std::string theirs = GetFileVersionText(installed);
    const int order = vx::CompareVersionText(theirs, mine);
    SetupLog.Note("installed copy", installed + " version " + theirs + ", this setup program " + mine + ": " +
                                        (order < 0 ? "older" : order > 0 ? "newer" : "the same release"));
    // A run over the copy was ended part-way (killed, power cut, some files
    // not written): it is not current whatever its main program says.
    const bool pending = FileExists(ExtractFilePath(installed) + vx::kPendingMarkName);
    if (pending) SetupLog.Note("installed copy", "an install over it did not complete");
    if (UpdateSetup) return UpdateFinds(theirs, pending, ExtractFilePath(installed));
    // A newer release is never replaced by an older one, not even one whose
    // install did not complete: only its own setup can finish it.
    NewerCopyInstalled = order > 0;
    if (NewerCopyInstalled) return true;
    // Only a whole copy of this release is current; any other is repaired.
    RepairingCopy = !pending && order == 0;
    if (RepairingCopy && IsWholeCopy(ExtractFilePath(installed))) return true;
    OverwriteInstall = true;
    PreviousInstallDir = ExtractFilePath(installed);
    OutputDebugCp936("覆盖安装");
    return false;
}

std::string GetInstalledExePath() {
    TRegistry registry(HKEY_LOCAL_MACHINE);
    if (!registry.OpenKey(kProductKey, true)) return {};
    return registry.ReadString("path") + kMainProgram;
}

bool RunInstalledCopy() {
    if (!IsInstalledUpToDate()) return false;
    if (UpdateRefused) {
        SetupLog.Note("decision", "the installed copy is not the one this update starts from: nothing written");
        if (!IsSilentInstall()) ReportMessage(nullptr, kNotTheBaseText, kNoticeCaption, MB_OK | MB_ICONWARNING);
        return true;
    }
    const std::string what = NewerCopyInstalled ? "a newer release is installed: nothing installed"
                                                : "the installed copy is current: nothing to do";
    // A silent install starts nothing: the current copy means nothing to do.
    if (IsSilentInstall()) {
        SetupLog.Note("decision", what);
        return true;
    }
    SetupLog.Note("decision", what + ", it is started");
    const std::string program = GetInstalledExePath();
    Application().Initialize();  // the shell may need COM for the start
    ShellExecuteCp936(nullptr, "Open", program, std::nullopt, std::nullopt, SW_HIDE);
    SetupLog.ProgramStarted(program, "");
    return true;
}
