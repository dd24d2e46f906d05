#pragma once
// The wizard form: the program's only window and the parameter block of an
// install (folder, choices, progress, cancel flag).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/package/PackageReader.h"
#include "platform/win/BareForm.h"
#include "platform/win/Timer.h"
#include "wizard/PlainControls.h"

class TMain_Frm : public vx::win::BareForm {
public:
    TMain_Frm();

    std::unique_ptr<vx::win::TTimer> Timer1;
    std::unique_ptr<PlainPageControl> PageControl1;
    std::unique_ptr<PlainEdit> SetupPath_edt;
    std::unique_ptr<PlainCheckBox> RzCheckBox1;  // auto-start
    std::unique_ptr<PlainCheckBox> RzCheckBox2;  // desktop link
    std::unique_ptr<PlainCheckBox> RzCheckBox3;  // quick launch
    std::unique_ptr<PlainProgressBar> RzProgressBar2;
    bool Cancelled = false;

    HWND Handle() const { return WindowHandle(); }

    // The install run and its start timer.
    void Timer1Timer();
    void RunInstall();

    // The install steps, in the order of the run.
    void KillProcessByName(const std::string& exeName);
    void ExtractPackage();
    void DecompressPayload(vx::PackageReader& reader, vx::PackageContents& contents);
    void UnpinTaskbarShortcut();
    void CreateStartMenuShortcut();
    void CreateUninstallShortcut();
    void CreateDesktopShortcut();
    void CreateQuickLaunchShortcut();
    void GetProgramGroupFolder(std::string& folder);
    void WriteRegistryEntries();
    void StartInstalledProgram(const std::string& file, const std::string& parameters);
    void WriteUserConfig();

private:
    std::string MainProgramPath() const;
};
