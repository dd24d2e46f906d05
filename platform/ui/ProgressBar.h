#pragma once
// TRzProgressBar: a windowless progress bar.
//
// The filled part (from the left, Percent of the width) is BarColor, or a
// left-to-right gradient from BarColor to BarColorStop when they differ; the
// rest is BackColor (white: a light track under the page picture's frame).
// The text "NN%" is centred on the bar in Font(): over the filled part in the
// font colour, over the empty part in BarColor, so that a light font colour
// (clWindow in the wizard) stays readable on the white track.
#include <string>

#include "platform/ui/Control.h"

class TRzProgressBar : public TGraphicControl {
public:
    explicit TRzProgressBar(TComponent* owner);

    int Percent() const { return percent_; }
    // Clamped to 0..100; paints at once (Repaint), since the install loop
    // pumps the queue only now and then.
    void SetPercent(int percent);

    // Plain members: after changing them, call Invalidate or Repaint.
    TColor BarColor = 0x1AA151;
    TColor BarColorStop = 0x1AA151;
    TColor BackColor = clWhite;
    bool ShowPercent = true;

    long AccessibleRole() const override;          // progress bar
    std::string AccessibleValue() const override;  // "NN%"

protected:
    void Paint() override;

private:
    int percent_ = 0;
};
