#pragma once
// The scaffolding of a frameless window of picture pages, shared by the
// setup wizard and the uninstaller: a borderless form of the design size
// whose page control fills it, the chrome (rounded region, dragging by the
// pictures, tabs hidden), controls placed in design pixels, picture buttons
// dressed in their pictures, and the same design again at a new scale. Each
// form keeps its own pages, layout and handlers.
#include <initializer_list>
#include <memory>

#include "controls/uVxButton.h"
#include "controls/uVxWinButton.h"
#include "platform/ui/Form.h"
#include "platform/ui/PageControl.h"
#include "skin/Artwork.h"
#include "skin/FramelessChrome.h"
#include "skin/Look.h"

class TSkinnedForm : public TForm {
protected:
    // A borderless form with the caption, the face colour and the ANSI
    // character set every text of it is drawn in.
    explicit TSkinnedForm(const char* caption);
    // The chrome gives the page control its own handling back before the
    // base class destroys the windows.
    ~TSkinnedForm() override;

    // A control owned by the form, on `parent`.
    template <typename Control>
    Control* Create(TWinControl* parent) {
        auto* control = new Control(this);
        control->SetParent(parent);
        return control;
    }

    // The form at the design size with its pages filling it, at the form's
    // scale.
    void LayOutFrame(TPageControl& pages);
    // `control` at `at`, a place in design pixels.
    void PlaceAt(TControl* control, const Place& at);
    // The close buttons in the top right corner: their picture, `pictureWidth`
    // wide, ends flush with the background's right edge.
    void PlaceCloseButtons(std::initializer_list<TVxWinButton*> buttons, int pictureWidth);

    // The chrome over `pages`, once the form has its size: rounded region,
    // tabs hidden, double buffering.
    void PutOnChrome(TPageControl& pages);
    // For the pictures' mouse moves: the window follows a held left button.
    void DragByPicture() { chrome_->DragByPicture(); }

    // The form's places, fonts and pictures at its present scale.
    virtual void LayOut() = 0;
    // Moved to a monitor of another scale: the same design at the new size,
    // where the system proposes.
    void DpiChanged(const RECT& suggested) override;

private:
    std::unique_ptr<FramelessChrome> chrome_;
};

// A picture button as both windows show it: its picture only, no frame, no
// caption.
template <typename Button>
void StyleAsPicture(Button* button) {
    button->SetButtonLayout(blImage);
    button->SetButtonStyle(bsNoFrame);
    button->SetShowCaption(false);
}

// The button's pictures; the disabled one where the artwork has one.
template <typename Button>
void Dress(Button* button, const ButtonPictures& pictures) {
    button->SetImageNormal(pictures.normal);
    button->SetImageOver(pictures.over);
    button->SetImageDown(pictures.down);
    if (!pictures.disabled.Empty()) button->SetImageDisabled(pictures.disabled);
}
