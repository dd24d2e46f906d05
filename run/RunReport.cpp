#include "run/RunReport.h"

#include "platform/win/Application.h"
#include "platform/win/LogFile.h"
#include "run/uComm.h"

vx::SetupSwitches Switches;
vx::InstallLog SetupLog;
vx::RunOutcome Outcome;
std::optional<std::string> CommandLineFolder;

namespace {

class LogFileOutput : public vx::LogOutput {
public:
    explicit LogFileOutput(vx::win::LogFile file) : file_(std::move(file)) {}
    void Append(std::string_view utf8) override { file_.Append(utf8); }
    bool Broken() const override { return file_.Broken(); }

private:
    vx::win::LogFile file_;
};

}  // namespace

bool IsSilentInstall() { return Switches.silent; }

bool IsHiddenInstall() { return IsSilentInstall() || IsUnattendedInstall(); }

int ReportMessage(HWND owner, const std::string& text, const std::string& caption, UINT flags) {
    SetupLog.Message(caption, text, !IsSilentInstall());
    if (IsSilentInstall()) return IDOK;
    return vx::win::ShowMessageBox(owner, text, caption, flags);
}

bool OpenSetupLog(const std::wstring& path) {
    vx::win::LogFile file(path);
    if (!file.IsOpen()) return false;
    SetupLog.Open(std::make_unique<LogFileOutput>(std::move(file)), &vx::win::LocalTimeText);
    return true;
}
