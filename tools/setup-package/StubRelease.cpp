#include "tools/setup-package/StubRelease.h"

#include <fstream>
#include <iterator>

#include "base/AnsiText.h"
#include "base/ProductNames.h"
#include "engine/package/PeVersionResource.h"
#include "tools/setup-package/ToolErrors.h"
#include "tools/setup-package/VisibleText.h"

namespace vx::tool {

namespace {

std::uint32_t Le32(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// Drops the certificate table the security directory names: the bytes, when
// they end the file, and the directory entry. The stub check has proven the
// headers (a PE32+ image whose sections lie inside the file).
void DropCertificateTable(std::string& image) {
    const std::size_t directory = Le32(image, 0x3C) + 24 + 112 + 4 * 8;
    const std::uint32_t at = Le32(image, directory), size = Le32(image, directory + 4);
    if (at == 0 || size == 0) return;
    if (at <= image.size() && image.size() - at <= (std::uint64_t{size} + 7) / 8 * 8) image.resize(at);
    image.replace(directory, 8, std::string(8, '\0'));
}

std::string ReadPrefix(const std::filesystem::path& file, std::uint64_t length) {
    std::ifstream in(file, std::ios::binary);
    std::string bytes(static_cast<std::size_t>(length), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(length));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

}  // namespace

VersionNumbers ReleaseOf(const std::vector<PackageInput>& files, const std::optional<VersionNumbers>& requested,
                         std::ostream& warnings) {
    const PackageInput* main = nullptr;
    for (const auto& file : files)
        if (AsciiUpper(file.name) == AsciiUpper(kMainProgramName)) main = &file;
    std::optional<VersionNumbers> carried;
    if (main) {
        const auto* path = std::get_if<std::filesystem::path>(&main->content);
        carried = ReadPeFileVersion(path ? ReadPrefix(*path, main->size) : std::get<std::string>(main->content));
    }
    if (requested) {
        if (carried && !(*carried == *requested))
            warnings << "setup-package: warning: --version " << DottedVersionText(*requested) << " is not the version of "
                     << kMainProgramName << " (" << DottedVersionText(*carried)
                     << "): an installed copy reports its main program's version, so this setup will take every copy"
                        " it installed for an older one and install again\n";
        return *requested;
    }
    if (!main)
        throw CommandFailed(std::string("the payload has no ") + kMainProgramName +
                            " at its top, whose version would be the setup's release; give the release with"
                            " --version a.b.c.d");
    if (!carried)
        throw CommandFailed(std::string(kMainProgramName) +
                            " has no version information (the setup's release is its file version); give the release"
                            " with --version a.b.c.d");
    return *carried;
}

std::string StubWithRelease(std::string stub, const VersionNumbers& release, const std::string& stubName) {
    DropCertificateTable(stub);
    try {
        WritePeVersion(stub, release);
    } catch (const PeVersionError& error) {
        throw CommandFailed(stubName + ": cannot write the release " + DottedVersionText(release) + ": " + error.what());
    }
    return stub;
}

std::optional<VersionNumbers> ReleaseOfSetup(const std::filesystem::path& setup, std::uint64_t packageStart) {
    return ReadPeFileVersion(ReadPrefix(setup, packageStart));
}

}  // namespace vx::tool
