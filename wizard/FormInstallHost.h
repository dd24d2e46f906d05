#pragma once
// The wizard form seen through the install steps' narrow interface: the path
// box, the check boxes, the progress bar, the pump, the cancelled flag, and
// message boxes owned by the form's window.
#include "engine/InstallHost.h"

class TMain_Frm;

class FormInstallHost final : public vx::InstallHost, public vx::MessageSink {
public:
    explicit FormInstallHost(TMain_Frm& form) : form_(form) {}

    // InstallHost
    std::string InstallFolder() const override;
    bool Chosen(vx::InstallChoice choice) const override;
    void SetProgress(int percent) override;
    void Pump() override;
    bool Cancelled() const override;
    void BeyondCancel() override;
    vx::MessageSink& Messages() override { return *this; }
    void StepNote(const std::string& text) override;
    unsigned long long Milliseconds() const override;

    // MessageSink
    void Show(const std::string& text, const std::string& caption, vx::MessageKind kind) override;
    void DebugOutput(const std::string& text) override;

private:
    TMain_Frm& form_;
};
