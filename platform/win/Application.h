#pragma once
// The application object: COM start-up, title, main form, message loop,
// message pumping and the default error report.
#include <windows.h>

#include <exception>
#include <memory>
#include <string>

namespace vx::win {

// What the application needs of its main form.
class IMainForm {
public:
    virtual ~IMainForm() = default;
    virtual HWND WindowHandle() const = 0;
    virtual void ShowMainWindow() = 0;
};

class TApplication {
public:
    TApplication() = default;
    ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    // Initialises COM for this thread as a single-threaded apartment, once.
    // Under Wine the first call can take half a second: it is made only
    // where COM is needed next.
    void Initialize();
    void SetTitle(const std::string& title) { title_ = title; }
    const std::string& Title() const { return title_; }
    bool ShowMainForm = true;

    // Takes ownership; the first form created becomes the main form.
    template <typename Form>
    Form* CreateForm() {
        auto form = std::make_unique<Form>();
        Form* raw = form.get();
        mainForm_ = std::move(form);
        return raw;
    }
    IMainForm* MainForm() const { return mainForm_.get(); }
    HWND MainWindow() const { return mainForm_ ? mainForm_->WindowHandle() : nullptr; }

    // Shows the main form (when ShowMainForm) and runs the message loop until
    // the application is asked to end. Returns the exit code.
    int Run();
    // Handles every waiting message. A quit request marks the application as
    // terminated; the pumping goes on.
    void ProcessMessages();
    // Drops the mouse and keyboard input waiting for this thread, so that
    // input given before a page showed never acts on it. True when a button
    // or key was pressed among it.
    bool DiscardQueuedInput();
    void Terminate(int exitCode = 0);
    bool Terminated() const { return terminated_; }
    int ExitCode() const { return exitCode_; }
    void SetExitCode(int code) { exitCode_ = code; }

    int MessageBox(const std::string& text, const std::string& caption, UINT flags);
    // The default error report: a message box with the error's text.
    void ShowException(const std::exception& error);

private:
    bool HandleMessage(MSG& message);

    std::string title_;
    std::unique_ptr<IMainForm> mainForm_;
    bool comInitialized_ = false;
    bool terminated_ = false;
    int exitCode_ = 0;
};

// A message box with an explicit owner window.
int ShowMessageBox(HWND owner, const std::string& text, const std::string& caption, UINT flags);

// Milliseconds since the system started, for pacing work.
inline unsigned long long TickCount() { return GetTickCount64(); }

// The one application object of the program.
TApplication& Application();

// Runs an event handler; an error that escapes it goes to the default error
// report instead of unwinding through the window system.
template <typename Handler>
void Guarded(Handler&& handler) {
    try {
        handler();
    } catch (const std::exception& error) {
        Application().ShowException(error);
    }
}

}  // namespace vx::win
