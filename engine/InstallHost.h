#pragma once
// What the install steps need of the window that runs them: the folder text,
// the choices, the progress, the pump, the cancelled flag and one sink for
// every message of the run. The wizard form provides it; tests fake it.
#include <string>

namespace vx {

enum class MessageKind {
    Warning,  // exclamation icon, OK (an entry that could not be written)
    Error,    // stop icon, OK (a run that ended with an error)
};

// The one place message boxes of an install run are shown: a run without a
// window can send them elsewhere.
class MessageSink {
public:
    virtual ~MessageSink() = default;
    // Waits until the user has read it, where there is a user.
    virtual void Show(const std::string& text, const std::string& caption, MessageKind kind) = 0;
    // A note for a developer (debugger output).
    virtual void DebugOutput(const std::string& text) = 0;
};

enum class InstallChoice { AutoStart, DesktopShortcut, QuickLaunch };

class InstallHost {
public:
    virtual ~InstallHost() = default;
    // The install folder's text at this moment, verbatim.
    virtual std::string InstallFolder() const = 0;
    virtual bool Chosen(InstallChoice choice) const = 0;
    virtual void SetProgress(int percent) = 0;
    // Lets the window handle what is waiting (painting, cancel, close).
    virtual void Pump() = 0;
    virtual bool Cancelled() const = 0;
    // From here the run can no longer be cancelled: files are being
    // replaced. A cancel asked for later is ignored (and said).
    virtual void BeyondCancel() {}
    virtual MessageSink& Messages() = 0;
    // A step marker for a debugger watching the run ("inflate", "entry 3 a.dat").
    virtual void StepNote(const std::string& text) = 0;
    // Milliseconds from a steady clock, for pacing the pump.
    virtual unsigned long long Milliseconds() const = 0;
};

}  // namespace vx
