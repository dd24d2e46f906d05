#include "ReleaseSetups.h"

#include <sstream>

#include "WinTestSupport.h"
#include "engine/package/PeVersionResource.h"
#include "engine/package/UpdateManifest.h"

namespace vx::test {

fs::path WriteReleaseSetup(const fs::path& setup, const std::string& release, const std::vector<PackageInput>& pieces,
                           const PackageOptions& options) {
    std::string program = ReadBytes(DistPath(L"Install.exe"));
    WritePeVersion(program, *ParseVersionText(release));
    std::ostringstream out;
    out << program;
    WritePackage(out, pieces, options);
    fs::create_directories(setup.parent_path());
    WriteBytes(setup, out.str());
    return setup;
}

vx::tool::UpdatePlan WriteUpdateSetup(const fs::path& setup, const fs::path& base, const std::vector<PackageInput>& files,
                                      const std::string& release) {
    vx::tool::UpdatePlan plan = vx::tool::PlanUpdate(base, files, CompressionSettings{}.level, *ParseVersionText(release));
    PackageOptions options;
    options.manifestText = UpdateManifestText(plan.manifest);
    WriteReleaseSetup(setup, release, plan.pieces, options);
    return plan;
}

}  // namespace vx::test
