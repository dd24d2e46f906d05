#include "tools/setup-package/Commands.h"

#include "base/AnsiText.h"
#include "base/PackageError.h"
#include "base/ProductNames.h"
#include "engine/package/PackageLayout.h"
#include "engine/package/PackageReader.h"
#include "engine/package/PackageWriter.h"
#include "tools/setup-package/FolderScan.h"
#include "tools/setup-package/ProgressLine.h"
#include "tools/setup-package/SignCommand.h"
#include "tools/setup-package/TempOutput.h"
#include "tools/setup-package/ToolErrors.h"

namespace vx::tool {

namespace fs = std::filesystem;

namespace {

std::string TagBlock(const std::vector<HostString>& tags) {
    std::vector<std::string> converted;
    for (const auto& tag : tags) {
        const std::string shown = Display(fs::path(tag));
        if (tag.empty()) throw CommandFailed("empty --tag");
        if (tag.find_first_of(Widen("|'\"\r\n")) != HostString::npos)
            throw CommandFailed("--tag " + shown + ": contains a quote, \"|\" or a line break, which the tag block cannot carry");
        auto cp936 = HostToCp936(tag);
        if (!cp936) throw CommandFailed("--tag " + shown + ": cannot be written in code page 936");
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

void CheckOutFolder(const fs::path& out) {
    const fs::path folder = fs::absolute(out).parent_path();
    if (!fs::is_directory(folder))
        throw CommandFailed(Display(folder) + ": the folder for --out does not exist");
}

void CheckStub(const BuildRequest& request, std::ostream& warnings) {
    if (!fs::is_regular_file(request.stub)) throw CommandFailed(Display(request.stub) + ": no such file");
    std::error_code error;
    if (fs::equivalent(request.stub, request.out, error))
        throw CommandFailed(Display(request.out) + ": --out must not be the --stub file");
    if (IsPackaged(request.stub))
        throw CommandFailed(Display(request.stub) + ": already has a package; use the bare setup program");
    // The package goes after the stub's signature, which then covers none of it.
    if (IsSigned(request.stub))
        warnings << "setup-package: warning: " << Display(request.stub)
                 << " is signed; its signature will not cover the package: build from the unsigned"
                    " setup program and sign the result\n";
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

void CopyFile(const fs::path& from, std::ostream& to) {
    std::ifstream in(from, std::ios::binary);
    if (!in) throw CommandFailed(Display(from) + ": cannot read");
    to << in.rdbuf();
    if (!in || !to) throw CommandFailed(Display(from) + ": cannot copy into the output");
}

}  // namespace

void BuildSetup(const BuildRequest& request, std::ostream& out, std::ostream& warnings, std::ostream* progress) {
    PackageOptions options;
    options.modeDigit = request.modeDigit;
    if (!request.tags.empty()) options.tagBlock = TagBlock(request.tags);
    CheckOutFolder(request.out);
    CheckStub(request, warnings);
    const auto files = ScanFolder(request.from);
    CheckUninstaller(files, request.from, warnings);
    try {
        ValidatePackage(files, options);
    } catch (const PackageRefused& refused) {
        throw CommandFailed(DisplayCp936(refused.what()));
    }

    std::vector<std::uint64_t> sizes;
    for (const auto& file : files) sizes.push_back(file.size);
    ProgressLine line(progress, "build", sizes);

    TempOutput output(request.out);
    CopyFile(request.stub, output.Stream());
    try {
        WritePackage(output.Stream(), files, options, request.compression,
                     [&line](std::uint64_t done) { line.Update(done); });
    } catch (const PackageRefused& refused) {
        throw CommandFailed(DisplayCp936(refused.what()));
    }
    output.Close();
    line.Finish();
    if (!request.signCommand.empty()) RunSignCommand(request.signCommand, output.TempPath());
    output.Commit();

    std::uint64_t total = 0;
    for (const auto& file : files) total += file.size;
    out << "wrote " << Display(request.out) << ": " << files.size() << " files, " << total << " bytes\n";
}

}  // namespace vx::tool
