#pragma once
// Every picture of the wizard's four pages at one scale, decoded on two
// worker threads while the form goes on making and placing its controls.
#include <windows.h>

#include <string>

#include "platform/win/BackgroundJobs.h"
#include "skin/Artwork.h"

// Whether this program carries the wizard's pictures: Update.exe, the setup
// program of update setups, which never show the wizard, does not.
bool CarriesWizardPictures();

struct WizardPictures {
    TPNGObject welcome, options, progress, finish;  // page backgrounds
    ButtonPictures install, cancel, start, custom, browse, close;
    TPNGObject checked, unchecked;
};

class WizardPictureLoad {
public:
    // Starts decoding the pictures made for `dpi`.
    explicit WizardPictureLoad(int dpi);
    WizardPictureLoad(const WizardPictureLoad&) = delete;
    WizardPictureLoad& operator=(const WizardPictureLoad&) = delete;

    int Dpi() const { return dpi_; }
    // Every picture, once all are decoded; EPNGError (the first failure)
    // when one could not be.
    WizardPictures& Wait();

private:
    const int dpi_;
    WizardPictures pictures_;
    SRWLOCK lock_ = SRWLOCK_INIT;
    std::string failure_;
    // Last: its end runs every job still waiting before the pictures go.
    vx::win::BackgroundJobs jobs_{2, 64};
};
