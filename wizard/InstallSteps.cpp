// The install run and its steps as operations of the wizard form: each runs
// its body over the form's narrow install interface.
#include "base/FileWriteError.h"
#include "base/PackageError.h"
#include "engine/DiskFileSink.h"
#include "engine/Extraction.h"
#include "engine/InstallRun.h"
#include "engine/InstallTargets.h"
#include "engine/UpdateStaging.h"
#include "engine/package/PackageFiles.h"
#include "engine/package/PackageReader.h"
#include "engine/package/WindowsNames.h"
#include "platform/TextCp936.h"
#include "platform/win/Application.h"
#include "platform/win/FileSource.h"
#include "platform/win/LongPath.h"
#include "platform/win/SystemError.h"
#include "run/ErrorText.h"
#include "run/LoggedFileSink.h"
#include "run/RunReport.h"
#include "run/SpaceCheck.h"
#include "run/uComm.h"
#include "system/CreatedFolders.h"
#include "system/SystemSteps.h"
#include "wizard/PackageStage.h"
#include "wizard/uMain.h"

using namespace vx::win;

namespace {
constexpr int kFinishPage = 3;

// The /LOG= file is one the install would write: the run is refused before
// anything is written (the log holds the file open; writing it would fail,
// or overwrite the log).
class LogFileInTheWay : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::wstring Folded(std::wstring path) {
    for (auto& unit : path) unit = static_cast<wchar_t>(vx::WindowsUpcase(static_cast<char16_t>(unit)));
    return path;
}

// The /LOG= file's path below the install folder, or none when it lies
// elsewhere (or has a name code page 936 cannot write, which no entry has).
std::optional<std::string> LogFileBelow(const std::string& folder) {
    if (!Switches.logFile) return std::nullopt;
    const std::wstring log = ExtendedPath(*Switches.logFile);
    std::wstring base = ExtendedPath936(folder);
    while (!base.empty() && base.back() == L'\\') base.pop_back();
    base += L'\\';
    if (log.size() <= base.size() || Folded(log.substr(0, base.size())) != Folded(base)) return std::nullopt;
    return vx::WideToCp936(log.substr(base.size()));
}

void RefuseLogFileInTheWay(vx::ByteSource& source, const std::string& folder) {
    const auto relative = LogFileBelow(folder);
    if (!relative) return;
    if (vx::InstallWrites(vx::ReadPackageFiles(source).installed, *relative))
        throw LogFileInTheWay("the /LOG= file is a file the install writes: " + folder + "\\" + *relative);
}

}  // namespace

bool TMain_Frm::EnoughSpaceFor(const std::string& folder) {
    const auto shortage = SpaceShortage(folder);
    if (shortage) ReportMessage(Handle(), *shortage, kNoticeCaption, MB_OK | MB_ICONWARNING);
    return !shortage;
}

void TMain_Frm::PrepareHiddenRun() {
    // For the links; done now, it takes its time while the timer counts.
    Application().Initialize();
    if (OverwriteInstall && !CommandLineFolder) SetupPath_edt->SetText(PreviousInstallDir);
    // A folder from the command line was checked before it was created.
    if (!CommandLineFolder && !EnoughSpaceFor(SetupPath_edt->Text())) {
        Timer1->SetEnabled(false);
        Outcome.NoSpace();
        return Close();
    }
    // The payload is staged while the start timer counts; nothing is replaced
    // and no program stopped before the run itself.
    stagingEarly_ = true;
    StagePackage();
    stagingEarly_ = false;
    // An update over a copy that is not its base ends here, before any
    // program is stopped: nothing was written.
    if (const auto& notTheBase = stage_->notTheBase) {
        Timer1->SetEnabled(false);
        Outcome.NotTheBase();
        SetupLog.Note("update refused", std::string("the installed copy is not the one this update starts from: ") +
                                            notTheBase->what());
        ReportRunError(*notTheBase);
        return Close();
    }
    // A file an update starts from that a running program holds (only the
    // proof reads files before the run) is proven again once the run has
    // stopped the product's programs.
    if (stage_->heldFile) {
        SetupLog.Note("update staged again after the programs stop", *stage_->heldFile);
        stage_.reset();
    }
    if (runDue_) StartHiddenRun();
}

void TMain_Frm::Timer1Timer() {
    Timer1->SetEnabled(false);
    if (!IsHiddenInstall()) return;
    // The tick came while the payload was staged: the run starts after it.
    if (stagingEarly_) {
        runDue_ = true;
        return;
    }
    StartHiddenRun();
}

void TMain_Frm::StartHiddenRun() {
    try {
        RunInstall();
    } catch (const std::exception& error) {
        // Nobody sees the hidden window: say what went wrong (the outcome
        // holds the failure for the exit code) instead of waiting forever.
        installHost_.Show(UserErrorText(error), Application().Title(), vx::MessageKind::Error);
        Close();
    }
}

void TMain_Frm::RunInstall() {
    SetupLog.Note("install run started", SetupPath_edt->Text());
    // However the run ends, the buttons cancel or close again afterwards.
    struct Replaced {
        bool& replacing;
        ~Replaced() { replacing = false; }
    } replaced{Replacing};
    try {
        // A silent install ends like an unattended one; it starts no program
        // (see StartInstalledProgram).
        vx::RunInstallSteps(*this, installHost_, IsHiddenInstall());
    } catch (const LogFileInTheWay& error) {
        Outcome.Refused();
        SetupLog.Note("install run refused", error.what());
        throw;
    } catch (const std::exception& error) {
        if (dynamic_cast<const vx::DiskFullError*>(&error))
            Outcome.NoSpace();
        else if (dynamic_cast<const vx::FileInUseError*>(&error))
            Outcome.NotReplaceable();
        else if (dynamic_cast<const vx::NotTheBaseError*>(&error))
            Outcome.NotTheBase();
        else
            Outcome.Failed(dynamic_cast<const vx::PackageError*>(&error) != nullptr);
        SetupLog.Note("install run failed", error.what());
        throw;
    }
    if (Cancelled) return SetupLog.Note("install run cancelled");
    Outcome.Completed();
    SetupLog.Note("install run completed", Outcome.SomeEntryFailed() ? "some files could not be written" : "");
}

void TMain_Frm::ReportRunError(const std::exception& error) {
    installHost_.Show(UserErrorText(error), Application().Title(), vx::MessageKind::Error);
}

void TMain_Frm::StagePackage() {
    stage_ = std::make_unique<PackageStage>();
    try {
        stage_->source.emplace(FileSource::OwnPath(), FileSource::Sharing::DenyWrite);
        RefuseLogFileInTheWay(*stage_->source, installHost_.InstallFolder());
        // The staging makes the install folder when no earlier step did.
        vx::NoteFolderBeforeCreating(installHost_.InstallFolder());
        stage_->payload = UpdateSetup ? vx::StageUpdate(*stage_->source, installHost_, stage_->files)
                                      : vx::StagePayload(*stage_->source, installHost_, stage_->files);
    } catch (const vx::NotTheBaseError& error) {
        stage_->notTheBase = error;
        stage_->error = std::current_exception();
    } catch (const vx::FileInUseError& error) {
        stage_->heldFile = error.what();
        stage_->error = std::current_exception();
    } catch (...) {
        stage_->error = std::current_exception();
    }
}

void TMain_Frm::ExtractPackage() {
    Application().ProcessMessages();
    if (!stage_) StagePackage();
    // Committed or not, the staged files go with it.
    const std::unique_ptr<PackageStage> stage = std::move(stage_);
    if (stage->error) std::rethrow_exception(stage->error);
    // A cancel while the last entry was written still keeps what was there.
    if (stage->payload && !Cancelled) vx::CommitPayload(*stage->payload, installHost_);
}

void TMain_Frm::KillProcessByName(const std::string& exeName) { vx::KillProcessesNamed(exeName); }
void TMain_Frm::UnpinTaskbarShortcut() { vx::UnpinTaskbarShortcut(); }
void TMain_Frm::CreateStartMenuShortcut() { vx::CreateStartMenuShortcut(installHost_); }
void TMain_Frm::CreateUninstallShortcut() { vx::CreateUninstallShortcut(installHost_); }
void TMain_Frm::CreateDesktopShortcut() { vx::CreateDesktopShortcut(installHost_); }
void TMain_Frm::CreateQuickLaunchShortcut() { vx::CreateQuickLaunchShortcut(installHost_); }
void TMain_Frm::GetProgramGroupFolder(std::string& folder) { vx::GetProgramGroupFolder(folder); }
void TMain_Frm::WriteRegistryEntries() { vx::WriteRegistryEntries(installHost_); }
void TMain_Frm::WriteUserConfig() { vx::WriteUserConfig(installHost_); }
void TMain_Frm::MarkInstallComplete() {
    // An install with files that could not be written is not whole: the next
    // run does it again.
    if (Outcome.SomeEntryFailed()) return SetupLog.Note("install left pending", "some files could not be written");
    vx::DiskFileSink disk{NoteLink};
    vx::MarkInstallComplete(installHost_, disk);
}
void TMain_Frm::CloseMainWindow() { Close(); }
void TMain_Frm::ShowFinishPage() {
    PageControl1->SetActivePageIndex(kFinishPage);
    Replacing = false;
    // Input given while the files were replaced waited in the queue (the run
    // does not pump then): a click on cancel, which could no longer cancel,
    // must not land on the finish page's start button.
    if (Application().DiscardQueuedInput())
        SetupLog.Note("input ignored", "given while the files were replaced, when the install could no longer be cancelled");
}

void TMain_Frm::StartInstalledProgram(const std::string& file, const std::string& parameters) {
    if (IsSilentInstall()) return SetupLog.Note("no program started", "silent install");
    // A start that fails is logged; the run goes on as it would have.
    if (const DWORD error = vx::StartProgram(Handle(), file, parameters))
        SetupLog.ProgramFailed(file, parameters, vx::win::SystemErrorText(error));
    else
        SetupLog.ProgramStarted(file, parameters);
}

std::string TMain_Frm::MainProgramPath() const { return SetupPath_edt->Text() + kMainProgram; }
