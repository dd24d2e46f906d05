// The setup program's entry point: single instance, package tags, installed
// copy, then the wizard (shown) or an unattended install (hidden form).
#include <windows.h>

#include "base/PackageError.h"
#include "platform/TextCp936.h"
#include "platform/win/Application.h"
#include "startup/ErrorText.h"
#include "startup/uComm.h"
#include "wizard/uMain.h"

using namespace vx::win;

namespace {

constexpr char kMutexName[] = "VEvored安装包";
constexpr char kAlreadyRunning[] = "VEvored安装包已经运行.";

enum ExitCode { kSuccess = 0, kFailed = 1, kDamaged = 2 };

// Only the system folder is searched for DLLs: a DLL planted beside the setup
// program (a Downloads folder) is never loaded.
void RestrictDllSearch() {
    SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
}

// Runs a check of the package; a damaged package is reported and refused.
bool Checked(void (*check)()) {
    try {
        check();
        return true;
    } catch (const vx::PackageError& error) {
        Application().MessageBox(UserErrorText(error), kSystemCaption, MB_OK | MB_ICONSTOP);
        return false;
    }
}

int Run() {
    // The handle stays open until the process ends.
    const HANDLE mutex = CreateMutexW(nullptr, FALSE, vx::Cp936ToWide(kMutexName).c_str());
    if (mutex && GetLastError() != 0) {
        Application().MessageBox(kAlreadyRunning, kSystemCaption, 0);
        return kSuccess;
    }
    Application().Initialize();
    // The trailer decides what kind of run this is; a malformed one ends the
    // program before anything else.
    if (!Checked(ReadPackageTags)) return kDamaged;
    try {
        if (RunInstalledCopy()) return kSuccess;
    } catch (const std::exception& error) {
        Application().ShowException(error);
        return kFailed;
    }
    // Only an install needs the package: a damaged one does not stop a current
    // installed copy from starting.
    if (!Checked(CheckPackageLayout)) return kDamaged;
    Application().ShowMainForm = !IsUnattendedInstall();
    Application().SetTitle(kAppTitle);
    try {
        Application().CreateForm<TMain_Frm>();
    } catch (const std::exception& error) {
        // A form that cannot be built (a picture that cannot be decoded) is
        // reported like any other error.
        Application().ShowException(error);
        return kFailed;
    }
    return Application().Run();
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    RestrictDllSearch();
    return Run();
}
