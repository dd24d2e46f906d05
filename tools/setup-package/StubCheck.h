#pragma once
// Checks that --stub is this project's bare x86-64 setup program before a
// build spends any time on the payload.
//
// The check reads the PE headers: machine AMD64, an executable image (no DLL)
// with a PE32+ header and the GUI subsystem (setup-package.exe is a console
// program), every section's bytes inside the file (a truncated download fails
// here), and the version text "VEvored Setup" (UTF-16, as the version
// resource stores it) in the resource section. A full walk of the resource
// tree would say no more: the text is this program's FileDescription, and a
// byte search of the one section is immune to the order of the tree's entries.
#include <filesystem>
#include <string>

namespace vx::tool {

// Empty when the file is a bare setup program; otherwise why it is not.
std::string WhyNotASetupStub(const std::string& bytes);

// The version text the check looks for, as UTF-16LE bytes.
std::string StubVersionText();

// For a program WhyNotASetupStub accepted: whether it is Update.exe, the
// setup program of update setups, which has no wizard (its version text
// says "VEvored Setup, updates only": a mark that a rename, a signature or
// the release the builder writes leave alone).
bool IsUpdateOnlyStub(const std::string& bytes);

// For a program WhyNotASetupStub accepted: whether its resources name the
// wizard's first picture (BG_WELCOME), which an update setup never shows.
bool CarriesWizardPictures(const std::string& bytes);

}  // namespace vx::tool
