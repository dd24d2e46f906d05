#include "run/ExitCodes.h"

namespace vx {

const char* ExitCodeMeaning(ExitCode code) {
    switch (code) {
        case ExitCode::Installed: return "installed";
        case ExitCode::Failed: return "failed";
        case ExitCode::DamagedPackage: return "damaged package";
        case ExitCode::Cancelled: return "cancelled by the user";
        case ExitCode::AlreadyRunning: return "another copy is running";
        case ExitCode::BadCommandLine: return "bad command line or refused folder";
        case ExitCode::DiskFull: return "not enough disk space";
        case ExitCode::NewerInstalled: return "a newer release is installed, nothing installed";
        case ExitCode::InstalledElsewhere: return "this release is already installed in another folder: nothing installed";
        case ExitCode::NotTheBase: return "the installed copy is not the one this update starts from: nothing written";
        case ExitCode::FileInUse: return "a file of the install cannot be replaced: nothing replaced";
    }
    return "unknown";
}

}  // namespace vx
