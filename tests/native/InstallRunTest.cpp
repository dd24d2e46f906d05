// The install run's order of steps and its two tests of the cancelled flag,
// over recorded steps.
#include <gtest/gtest.h>

#include "engine/InstallRun.h"

using namespace vx;

namespace {

class Recorder final : public InstallSteps, public InstallHost, public MessageSink {
public:
    std::vector<std::string> steps;
    bool desktop = true, quickLaunch = false, cancelled = false;
    std::string cancelAfter;  // the step after which the user has cancelled

    void KillProcessByName(const std::string& name) override { Did("kill " + name); }
    void ExtractPackage() override { Did("extract"); }
    void UnpinTaskbarShortcut() override { Did("unpin"); }
    void CreateStartMenuShortcut() override { Did("start menu"); }
    void CreateUninstallShortcut() override { Did("uninstall link"); }
    void CreateDesktopShortcut() override { Did("desktop"); }
    void CreateQuickLaunchShortcut() override { Did("quick launch"); }
    void WriteRegistryEntries() override { Did("registry"); }
    void StartInstalledProgram(const std::string& file, const std::string& parameters) override {
        Did("start " + file + " " + parameters);
    }
    void WriteUserConfig() override { Did("config"); }
    void MarkInstallComplete() override { Did("complete"); }
    void CloseMainWindow() override { Did("close"); }
    void ShowFinishPage() override { Did("finish page"); }

    std::string InstallFolder() const override { return "C:\\Games\\ZORozizir\\"; }
    bool Chosen(InstallChoice choice) const override {
        return choice == InstallChoice::DesktopShortcut ? desktop : choice == InstallChoice::QuickLaunch && quickLaunch;
    }
    void SetProgress(int) override {}
    void Pump() override {}
    bool Cancelled() const override { return cancelled; }
    MessageSink& Messages() override { return *this; }
    void StepNote(const std::string&) override {}
    unsigned long long Milliseconds() const override { return 0; }
    void Show(const std::string&, const std::string&, MessageKind) override {}
    void DebugOutput(const std::string&) override {}

private:
    void Did(const std::string& step) {
        steps.push_back(step);
        if (step == cancelAfter) cancelled = true;
    }
};

const std::vector<std::string> kStop = {"kill VazErevor.exe", "kill zqbupd.exe"};

std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace

TEST(InstallRun, UnattendedStartsTheMainProgramAndCloses) {
    Recorder run;
    RunInstallSteps(run, run, true);
    EXPECT_EQ(run.steps, Join(kStop, {"extract", "unpin", "start menu", "uninstall link", "desktop", "registry",
                                      "start C:\\Games\\ZORozizir\\\\VazErevor.exe start", "config", "complete", "close",
                                      "finish page"}));
}

TEST(InstallRun, WizardStartsTheTipProgramWithTheChosenLinks) {
    Recorder run;
    run.desktop = false;
    run.quickLaunch = true;
    RunInstallSteps(run, run, false);
    EXPECT_EQ(run.steps, Join(kStop, {"extract", "unpin", "start menu", "uninstall link", "quick launch", "registry",
                                      "start C:\\Games\\ZORozizir\\\\zqtip.exe VEvored", "config", "complete", "finish page"}));
}

TEST(InstallRun, CancelStopsTheRunAfterStoppingProcessesOrAfterExtracting) {
    Recorder before;
    before.cancelled = true;
    RunInstallSteps(before, before, true);
    EXPECT_EQ(before.steps, kStop) << "processes are stopped even when cancelled";

    Recorder during;
    during.cancelAfter = "extract";
    RunInstallSteps(during, during, true);
    EXPECT_EQ(during.steps, Join(kStop, {"extract"}));
}
