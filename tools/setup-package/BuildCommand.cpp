#include "tools/setup-package/Commands.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <system_error>

#include "base/AnsiText.h"
#include "base/PackageError.h"
#include "base/ProductNames.h"
#include "engine/package/PackageLayout.h"
#include "engine/package/PackageReader.h"
#include "engine/package/PackageWriter.h"
#include "tools/setup-package/FolderScan.h"
#include "tools/setup-package/Interrupt.h"
#include "tools/setup-package/ProgressLine.h"
#include "tools/setup-package/SignCommand.h"
#include "tools/setup-package/StubCheck.h"
#include "tools/setup-package/StubRelease.h"
#include "tools/setup-package/TempOutput.h"
#include "tools/setup-package/ToolErrors.h"
#include "tools/setup-package/UpdatePlan.h"
#include "tools/setup-package/VisibleText.h"

namespace vx::tool {

namespace fs = std::filesystem;

namespace {

constexpr char kMainProgram[] = "VazErevor.exe";
// The tags the setup program reads (run/PackageTags.cpp); it ignores
// every other item, so a build with one would install without it.
constexpr const char* kTagKeys[] = {"t01:", "t02:", "t03:"};

std::string SystemReason() { return std::error_code(errno, std::generic_category()).message(); }

std::string TagBlock(const std::vector<HostString>& tags) {
    std::vector<std::string> converted;
    for (const auto& tag : tags) {
        const std::string shown = VisibleText(Display(fs::path(tag)));
        if (tag.empty()) throw CommandFailed("empty --tag");
        if (tag.find_first_of(Widen("|'\"\r\n")) != HostString::npos)
            throw CommandFailed("--tag " + shown + ": contains a quote, \"|\" or a line break, which the tag block cannot carry");
        auto cp936 = HostToCp936(tag);
        if (!cp936) throw CommandFailed("--tag " + shown + ": cannot be written in code page 936");
        const std::string key = cp936->substr(0, 4);
        bool known = false;
        for (const char* k : kTagKeys) known = known || key == k;
        if (!known)
            throw CommandFailed("--tag " + shown +
                                ": the setup reads only t01: (area), t02: (address) and t03: (game), in small"
                                " letters and with a colon; it would ignore this tag");
        for (const auto& earlier : converted)
            if (earlier.compare(0, 4, key) == 0)
                throw CommandFailed("--tag " + shown + ": " + key.substr(0, 3) + " is given twice (first as " +
                                    DisplayCp936(earlier) + ")");
        converted.push_back(std::move(*cp936));
    }
    return JoinTags(converted);
}

bool IsPackaged(const fs::path& stub) {
    try {
        StdioByteSource source(stub);
        PackageReader(source).ReadManifest();
        return true;
    } catch (const PackageError&) {
        return false;
    }
}

bool IsSigned(const fs::path& stub) {
    StdioByteSource source(stub);
    return HasCertificateTable(source);
}

void CheckOut(const fs::path& out) {
    const fs::path folder = fs::absolute(out).parent_path();
    if (!fs::is_directory(folder))
        throw CommandFailed(Display(folder) + ": the folder for --out does not exist");
    std::error_code error;
    const auto status = fs::status(out, error);
    if (fs::is_directory(status))
        throw CommandFailed(Display(out) + ": a folder; --out names the setup file to write");
    if (fs::exists(status) && (status.permissions() & fs::perms::owner_write) == fs::perms::none)
        throw CommandFailed(Display(out) + ": the file exists and is read-only; make it writable or remove it first");
}

std::string ReadWhole(const fs::path& file) {
    errno = 0;
    std::ifstream in(file, std::ios::binary);
    if (!in) throw CommandFailed(Display(file) + ": cannot read: " + SystemReason());
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw CommandFailed(Display(file) + ": cannot read: " + SystemReason());
    return bytes;
}

// The bare setup program's bytes, once they are known to be one.
std::string CheckStub(const BuildRequest& request, std::ostream& warnings) {
    std::error_code error;
    const auto status = fs::status(request.stub, error);
    if (!fs::exists(status)) throw CommandFailed(Display(request.stub) + ": no such file");
    if (fs::is_directory(status)) throw CommandFailed(Display(request.stub) + ": a folder; --stub names the bare setup program");
    if (fs::equivalent(request.stub, request.out, error))
        throw CommandFailed(Display(request.out) + ": --out must not be the --stub file");
    std::string bytes = ReadWhole(request.stub);
    if (const auto why = WhyNotASetupStub(bytes); !why.empty())
        throw CommandFailed(Display(request.stub) + ": " + why + "; --stub takes the bare Install.exe");
    if (IsPackaged(request.stub))
        throw CommandFailed(Display(request.stub) + ": already has a package; use the bare setup program");
    // A full setup shows the wizard, which Update.exe does not carry.
    if (request.base.empty() && IsUpdateOnlyStub(bytes))
        throw CommandFailed(Display(request.stub) +
                            ": the setup program of update setups (Update.exe), without the wizard: it makes updates"
                            " only (--base); a full setup is built on Install.exe");
    if (!request.base.empty() && CarriesWizardPictures(bytes))
        warnings << "setup-package: note: an update never shows the wizard: built on Update.exe (beside Install.exe,"
                    " the same program without the wizard's pictures) it is about 1 MB smaller\n";
    // Writing the release changes the program: its signature would no longer
    // match (and could never cover the package), so it is dropped.
    if (IsSigned(request.stub))
        warnings << "setup-package: warning: " << Display(request.stub)
                 << " is signed; the setup's release is written into it, which breaks that signature, so it is"
                    " dropped: sign the finished setup (--sign-command)\n";
    return bytes;
}

// The setup installs the payload and starts VazErevor.exe from the top of it.
void WarnWithoutMainProgram(const std::vector<PackageInput>& files, const fs::path& from, std::ostream& warnings) {
    const std::string main = AsciiUpper(kMainProgram);
    std::string below;
    for (const auto& file : files) {
        const std::string name = AsciiUpper(file.name);
        if (name == main) return;
        if (below.empty() && name.size() > main.size() && name.compare(name.size() - main.size(), main.size(), main) == 0 &&
            name[name.size() - main.size() - 1] == '\\')
            below = file.name;
    }
    warnings << "setup-package: warning: " << Display(from) << " has no " << kMainProgram
             << " at its top: the setup would install a product it cannot start";
    if (!below.empty()) warnings << " (found " << DisplayCp936(below) << ": is --from one folder too high?)";
    warnings << "\n";
}

// The setup writes the uninstall entry and the Start-menu link for the
// uninstaller whatever the payload holds: without one they point at nothing.
void CheckUninstaller(const std::vector<PackageInput>& files, const fs::path& from, std::ostream& warnings) {
    for (const auto& file : files)
        if (AsciiUpper(file.name) == AsciiUpper(kUninstallerName)) return;
    warnings << "setup-package: warning: " << Display(from) << " has no " << kUninstallerName
             << ": the uninstall entry and the Start-menu link of the installed product would point at nothing;"
                " copy this project's uninstaller (dist/product/" << kUninstallerName << ") into that folder\n";
}

// A lower package limit than the format's 2 GiB, for tests only (so that a
// build that stops at the limit needs megabytes, not gigabytes): read from
// the environment, never offered on the command line or in the help.
std::uint64_t PackageLengthLimit() {
    const char* text = std::getenv("SETUP_PACKAGE_TEST_LENGTH_LIMIT");
    if (!text || !*text) return static_cast<std::uint64_t>(kMaxLength);
    char* end = nullptr;
    const unsigned long long limit = std::strtoull(text, &end, 10);
    if (*end != '\0' || limit == 0) return static_cast<std::uint64_t>(kMaxLength);
    return limit;
}

}  // namespace

void BuildSetup(const BuildRequest& request, std::ostream& out, std::ostream& warnings, std::ostream* progress) {
    PackageOptions options;
    options.modeDigit = request.modeDigit;
    if (!request.tags.empty()) options.tagBlock = TagBlock(request.tags);
    CheckOut(request.out);
    if (!request.signCommand.empty()) CheckSignablePath(request.out);
    const std::string stub = CheckStub(request, warnings);
    ScanResult scan = ScanFolder(request.from, ScanOptions{request.excludes, request.out});
    const auto& files = scan.files;
    CheckUninstaller(files, request.from, warnings);
    try {
        ValidatePackage(files, options);
    } catch (const PackageRefused& refused) {
        throw CommandFailed(DisplayCp936(refused.what()));
    }
    for (const auto& warning : scan.warnings) warnings << "setup-package: warning: " << warning << "\n";
    WarnWithoutMainProgram(files, request.from, warnings);
    const VersionNumbers release = ReleaseOf(files, request.version, warnings);
    const std::string program = StubWithRelease(stub, release, Display(request.stub));

    // An update carries pieces (whole files, deltas) under its own manifest.
    std::optional<UpdatePlan> update;
    if (!request.base.empty()) {
        update = PlanUpdate(request.base, files, request.compression.level, release);
        options.manifestText = UpdateManifestText(update->manifest);
    }
    const auto& pieces = update ? update->pieces : files;

    std::vector<std::uint64_t> sizes;
    for (const auto& file : pieces) sizes.push_back(file.size);
    ProgressLine line(progress, "build", sizes);

    TempOutput output(request.out);
    output.Stream().write(program.data(), static_cast<std::streamsize>(program.size()));
    if (!output.Stream())
        throw CommandFailed(Display(output.TempPath()) + ": cannot write the output: " + SystemReason());
    try {
        WritePackage(output.Stream(), pieces, options, request.compression, [&line](std::uint64_t done) {
            ThrowIfInterrupted();
            line.Update(done);
        }, PackageLengthLimit());
    } catch (const PackageRefused& refused) {
        throw CommandFailed(DisplayCp936(refused.what()));
    }
    output.Close();
    line.Finish();
    // Absolute, so the signer never takes the name for an option.
    if (!request.signCommand.empty()) RunSignCommand(request.signCommand, fs::absolute(output.TempPath()));
    output.Commit();

    std::uint64_t total = 0;
    for (const auto& file : files) total += file.size;
    out << "wrote " << Display(request.out) << ": release " << DottedVersionText(release) << ", "
        << CountOf(files.size(), "file", "files") << ", " << total << (total == 1 ? " byte\n" : " bytes\n");
    if (update)
        out << "update from release " << update->manifest.fromRelease << " to " << update->manifest.toRelease << ": "
            << update->kept << " unchanged, " << update->deltas << " as deltas, " << update->whole << " whole, "
            << update->removed << " removed\n";
}

}  // namespace vx::tool
