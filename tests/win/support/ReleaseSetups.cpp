#include "ReleaseSetups.h"

#include <sstream>

#include "WinTestSupport.h"
#include "engine/package/PeVersionResource.h"
#include "engine/package/UpdateManifest.h"

namespace vx::test {

namespace {

// `program` from dist/ with `release` in its version resource, then the package.
fs::path WriteSetupOn(const std::wstring& program, const fs::path& setup, const std::string& release,
                      const std::vector<PackageInput>& pieces, const PackageOptions& options) {
    std::string bytes = ReadBytes(DistPath(program));
    WritePeVersion(bytes, *ParseVersionText(release));
    std::ostringstream out;
    out << bytes;
    WritePackage(out, pieces, options);
    fs::create_directories(setup.parent_path());
    WriteBytes(setup, out.str());
    return setup;
}

}  // namespace

fs::path WriteReleaseSetup(const fs::path& setup, const std::string& release, const std::vector<PackageInput>& pieces,
                           const PackageOptions& options) {
    return WriteSetupOn(L"Install.exe", setup, release, pieces, options);
}

vx::tool::UpdatePlan WriteUpdateSetup(const fs::path& setup, const fs::path& base, const std::vector<PackageInput>& files,
                                      const std::string& release) {
    vx::tool::UpdatePlan plan = vx::tool::PlanUpdate(base, files, CompressionSettings{}.level, *ParseVersionText(release));
    PackageOptions options;
    options.manifestText = UpdateManifestText(plan.manifest);
    WriteSetupOn(L"Update.exe", setup, release, plan.pieces, options);
    return plan;
}

}  // namespace vx::test
