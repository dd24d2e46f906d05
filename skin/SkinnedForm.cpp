#include "skin/SkinnedForm.h"

TSkinnedForm::TSkinnedForm(const char* caption) : TForm(nullptr, TFormBorderStyle::bsNone) {
    SetCaption(caption);
    SetColor(clBtnFace);
    Font().SetCharset(ANSI_CHARSET);
}

TSkinnedForm::~TSkinnedForm() = default;

void TSkinnedForm::LayOutFrame(TPageControl& pages) {
    SetClientSize(Scaled(kDesignWidth), Scaled(kDesignHeight));
    SetFont(Font(), Scaled(13), kTextGrey);
    PlaceAt(&pages, kPagesPlace);
}

void TSkinnedForm::PlaceAt(TControl* control, const Place& at) {
    control->SetBounds(Scaled(at.left), Scaled(at.top), Scaled(at.width), Scaled(at.height));
}

void TSkinnedForm::PlaceCloseButtons(std::initializer_list<TVxWinButton*> buttons, int pictureWidth) {
    const int left = Scaled(kBackgroundPlace.left) + Scaled(kBackgroundPlace.width) - pictureWidth;
    for (TVxWinButton* button : buttons) button->SetBounds(left, 0, Scaled(40), Scaled(19));
}

void TSkinnedForm::PutOnChrome(TPageControl& pages) {
    chrome_ = std::make_unique<FramelessChrome>(*this, pages);
    chrome_->ApplyRoundedRegion();
    SetDoubleBuffered(true);
    pages.SetDoubleBuffered(true);
}

void TSkinnedForm::DpiChanged(const RECT& suggested) {
    LayOut();
    chrome_->ApplyRoundedRegion();
    SetBounds(suggested.left, suggested.top, Width(), Height());
}
