// Update.exe, the setup program without the wizard's pictures: it applies an
// update setup as Install.exe does, and a full setup made on it (which the
// package builder refuses) says so rather than show a wizard without
// pictures.
#include <gtest/gtest.h>

#include <sstream>

#include "WinTestSupport.h"
#include "tools/setup-package/CommandLine.h"

using namespace vx::test;

namespace {

// The package builder, in this process.
void Build(std::vector<std::wstring> args) {
    std::ostringstream out, err;
    args.insert(args.begin(), L"build");
    args.push_back(L"--quiet");
    ASSERT_EQ(vx::tool::RunCommandLine(args, out, err), 0) << err.str();
}

void WriteRelease(const fs::path& folder, const fs::path& mainProgram, const std::string& data) {
    fs::create_directories(folder);
    fs::copy_file(mainProgram, folder / L"VazErevor.exe");
    fs::copy_file(DistPath(L"product\\UnInstall.exe"), folder / L"UnInstall.exe");
    WriteBytes(folder / L"data.bin", data);
}

TEST(UpdateProgram, AppliesAnUpdateOverTheInstalledBase) {
    const fs::path work = L"C:\\Releases";
    const std::string older = IncompressibleBytes(300000, 1);
    std::string newer = older;
    newer.replace(1000, 20, "twenty changed bytes");
    WriteRelease(work / L"a", VariantPath(L"1.2.1120.0\\VazErevor.exe"), older);
    WriteRelease(work / L"b", DistPath(L"product\\VazErevor.exe"), newer);
    Build({L"--stub", DistPath(L"Install.exe"), L"--from", work / L"a", L"--out", work / L"Full.exe"});
    Build({L"--stub", DistPath(L"Update.exe"), L"--from", work / L"b", L"--base", work / L"Full.exe", L"--out",
           work / L"Update.exe"});
    // A small change makes a small file: the program without its pictures
    // and a delta.
    EXPECT_LT(fs::file_size(work / L"Update.exe"), fs::file_size(DistPath(L"Update.exe")) + 10000);

    RunOptions silent;
    silent.arguments = L"/S";
    ASSERT_EQ(RunSetup(work / L"Full.exe", silent).exitCode, 0u);
    const RunResult run = RunSetup(work / L"Update.exe", silent);
    EXPECT_EQ(run.exitCode, 0u);
    EXPECT_TRUE(run.dialogs.empty());
    EXPECT_EQ(ReadBytes(InstallFolder() / L"data.bin"), newer);
    EXPECT_EQ(ReadBytes(InstallFolder() / L"VazErevor.exe"), ReadBytes(DistPath(L"product\\VazErevor.exe")));
}

TEST(UpdateProgram, FullSetupOnItSaysSoAndInstallsNothing) {
    MakeSetup(kSetup, ProductFiles(), {'1', std::nullopt, std::nullopt}, DistPath(L"Update.exe"));
    const RunResult run = RunSetup(kSetup);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, 2u);
    ASSERT_EQ(run.dialogs.size(), 1u);
    EXPECT_NE(run.dialogs[0].text.find(L"更新专用"), std::wstring::npos) << run.dialogs[0].text.size();
    EXPECT_FALSE(run.mainWindowShown);
    EXPECT_FALSE(fs::exists(InstallFolder()));
}

}  // namespace
