#pragma once
// The install decision: package tags, the installed-copy check and the
// version texts of the product's main program.
#include <string>

#include "base/ProductNames.h"
#include "run/GameInfo.h"

extern TGameZQInfo GameInfo;
// Set by the installed-copy check when an older copy is installed.
extern bool OverwriteInstall;
extern std::string PreviousInstallDir;  // its folder, ending in "\"
// Set by the installed-copy check: the installed release is newer than this
// setup's (nothing is installed), or a copy of this release is not whole and
// is being repaired (an overwrite install).
extern bool NewerCopyInstalled;
extern bool RepairingCopy;
// This setup carries an update (its manifest says so), not the whole product.
extern bool UpdateSetup;
// Set by the installed-copy check of an update setup: there is no installed
// copy or it is of another release than the update starts from (nothing is
// written). Files changed since the base are found later, by their hashes.
extern bool UpdateRefused;

// The wizard's title (the product's names and keys: base/ProductNames.h).
inline constexpr char kAppTitle[] = "VEvored  安装向导";

// Unattended: the package asks for it, or an older copy is being replaced.
bool IsUnattendedInstall();

// Reads the marker and tags from the setup program's own file into GameInfo.
// Throws vx::PackageError for a malformed trailer.
void ReadPackageTags();

// Locates the package and checks its manifest (names, sizes; an update's
// as well) so a damaged download is found before any window. Throws
// vx::PackageError.
void CheckPackageLayout();

// "%d.%d.%4d.%d" of the file version, "0" when there is none.
std::string GetFileVersionText(const std::string& path);
bool IsInstalledUpToDate();
std::string GetInstalledExePath();
bool RunInstalledCopy();
