#include "uninstall/AsideFolder.h"

#include <windows.h>
#include <sddl.h>

#include "base/CommandLineWords.h"
#include "platform/TextCp936.h"
#include "platform/win/FileRemoval.h"
#include "platform/win/Handles.h"
#include "platform/win/ProgramProcesses.h"

namespace vx {

using namespace win;

namespace {

constexpr wchar_t kNamePrefix[] = L"VEvoredUninstall-";
constexpr wchar_t kLockName[] = L"running.lock";
// Full control for administrators and the system, nothing inherited: a
// program without administrator rights can neither plant nor swap anything
// in the folder.
constexpr wchar_t kAdministratorsOnly[] = L"D:P(A;OICI;FA;;;BA)(A;OICI;FA;;;SY)";


std::wstring VolumeOf(const std::wstring& path) {
    wchar_t volume[MAX_PATH + 1] = {};
    if (!GetVolumePathNameW(path.c_str(), volume, MAX_PATH + 1)) return {};
    std::wstring text = volume;
    if (!text.empty() && text.back() != L'\\') text += L'\\';
    return text;
}

bool SameText(const std::wstring& a, const std::wstring& b) {
    return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()), TRUE) ==
           CSTR_EQUAL;
}

// A new folder below `parent` (ending in "\"), never one that was there.
std::wstring MakeFreshFolder(const std::wstring& parent, bool hidden) {
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(kAdministratorsOnly, SDDL_REVISION_1, &descriptor, nullptr))
        return {};
    SECURITY_ATTRIBUTES attributes{sizeof attributes, descriptor, FALSE};
    std::wstring made;
    for (unsigned attempt = 0; attempt < 100 && made.empty(); ++attempt) {
        const std::wstring folder = parent + kNamePrefix + std::to_wstring(GetCurrentProcessId()) + L"-" +
                                    std::to_wstring(GetTickCount64() % 100000 + attempt);
        if (CreateDirectoryW(folder.c_str(), &attributes)) made = folder + L"\\";
        else if (GetLastError() != ERROR_ALREADY_EXISTS) break;
    }
    LocalFree(descriptor);
    if (!made.empty() && hidden) SetFileAttributesW(made.c_str(), FILE_ATTRIBUTE_HIDDEN);
    return made;
}

// Removes the folder once this process has ended: it holds a file there
// open, which no one can delete until then. The system's command processor
// tries after 1 s, then every second for ten, then every ten seconds, for
// about two minutes in all, and ends once the folder is gone. The attempts
// are one plain "&" chain: Wine's command processor ends a loop's command at
// the first "&". The "@" keeps the line from starting with a quote, which
// the command processor would strip together with the line's last one.
bool LeaveRemovalJob(const std::wstring& folder) {
    const std::wstring system = SystemProgramsFolder();
    const std::wstring path = CommandLineQuoted(folder.substr(0, folder.size() - 1));
    std::wstring line = CommandLineQuoted(system + L"\\cmd.exe") + L" /d /q /c ";
    for (int attempt = 0; attempt < 20; ++attempt)
        line += (attempt == 0 ? L"@" : L" & ") + CommandLineQuoted(system + L"\\ping.exe") + (attempt < 10 ? L" -n 2" : L" -n 11") +
                L" 127.0.0.1 >nul & rd /s /q " + path + L" 2>nul & (if not exist " + path + L" exit)";
    return StartHiddenConsoleProgram(line, system);
}

}  // namespace

std::wstring MakeAsideFolder(const std::wstring& installFolder, const AsideNote& note) {
    const std::wstring temporary = TemporaryFolder();
    const std::wstring drive = VolumeOf(installFolder);
    const bool sameDrive = !drive.empty() && SameText(VolumeOf(temporary), drive);
    const std::wstring folder = MakeFreshFolder(sameDrive ? temporary : drive, !sameDrive);
    if (folder.empty()) {
        note("no folder of its own on the install folder's drive", "the uninstaller's file goes at the next restart");
        return {};
    }
    // Held until the process ends (its handle is never closed).
    const HANDLE lock = CreateFileW((folder + kLockName).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (lock == INVALID_HANDLE_VALUE || !LeaveRemovalJob(folder)) {
        if (lock != INVALID_HANDLE_VALUE) CloseHandle(lock);
        RemoveFileOrScheduleIt(folder + kLockName);
        RemoveEmptyFolder(folder.substr(0, folder.size() - 1));
        note("no folder of its own on the install folder's drive", "cannot hold it or leave its removal");
        return {};
    }
    note("folder for the uninstaller's own file", Cp936OrQuestionMarks(folder));
    return folder;
}

void LeaveAsideFolderRemoval(const std::wstring& folder, const AsideNote& note) {
    if (!LeaveRemovalJob(folder)) note("folder NOT left for removal", Cp936OrQuestionMarks(folder));
}

}  // namespace vx
