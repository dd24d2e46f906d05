#pragma once
// The setup program's exit codes, the same with or without switches, and
// the outcome of a run that decides between them.

namespace vx {

enum class ExitCode : int {
    Installed = 0,       // installed, or the installed copy was current
    Failed = 1,          // the install failed, or some of its files could not be written
    DamagedPackage = 2,  // the setup file is damaged or incomplete
    Cancelled = 3,       // the user ended the setup program before the install was done
    AlreadyRunning = 4,  // another copy of the setup program is running
    BadCommandLine = 5,  // an unknown switch, a missing value, or a refused folder
    DiskFull = 6,        // not enough space on the install folder's drive
    NewerInstalled = 7,      // a newer release is installed: nothing installed
    InstalledElsewhere = 8,  // this release is already installed in another folder: nothing installed
    NotTheBase = 9,          // an update setup over a copy that is not its base: nothing written
    FileInUse = 10,          // a file of the install cannot be replaced: nothing replaced
};

// A short English text for the install log.
const char* ExitCodeMeaning(ExitCode code);

// What happened to the install run of one start of the setup program.
class RunOutcome {
public:
    void EntryFailed() { entryFailed_ = true; }
    void Completed() { completed_ = true; }
    void Failed(bool damagedPackage) {
        failed_ = true;
        damaged_ = damaged_ || damagedPackage;
    }
    // Refused before anything was written, for something the command line
    // asked (a /LOG= file the install itself writes).
    void Refused() { refused_ = true; }
    // Not enough disk space, found before the run or while it wrote.
    void NoSpace() {
        failed_ = true;
        noSpace_ = true;
    }
    // A file of the install could not be replaced, found before anything was.
    void NotReplaceable() {
        failed_ = true;
        inUse_ = true;
    }
    // An update setup found the installed copy not its base, before writing.
    void NotTheBase() {
        failed_ = true;
        notTheBase_ = true;
    }
    bool SomeEntryFailed() const { return entryFailed_; }
    bool RunCompleted() const { return completed_; }

    // A run that never completed (never started, or cancelled) counts as
    // cancelled: the only ways out of the wizard without an install are the
    // user's.
    ExitCode Code() const {
        if (refused_) return ExitCode::BadCommandLine;
        if (failed_)
            return damaged_ ? ExitCode::DamagedPackage
                   : noSpace_ ? ExitCode::DiskFull
                   : inUse_   ? ExitCode::FileInUse
                   : notTheBase_ ? ExitCode::NotTheBase
                              : ExitCode::Failed;
        if (!completed_) return ExitCode::Cancelled;
        return entryFailed_ ? ExitCode::Failed : ExitCode::Installed;
    }

private:
    bool entryFailed_ = false;
    bool completed_ = false;
    bool failed_ = false;
    bool damaged_ = false;
    bool refused_ = false;
    bool noSpace_ = false;
    bool inUse_ = false;
    bool notTheBase_ = false;
};

}  // namespace vx
