#pragma once
// TLabel: a windowless control that writes its caption in its font from its
// top-left corner; when not Transparent it first fills itself with Color.
#include "platform/ui/Control.h"

class TLabel : public TGraphicControl {
public:
    explicit TLabel(TComponent* owner);

    bool Transparent() const { return transparent_; }
    void SetTransparent(bool transparent);
    TColor Color() const { return color_; }
    void SetColor(TColor color);

    long AccessibleRole() const override;  // static text

protected:
    void Paint() override;

private:
    bool transparent_ = false;
    TColor color_ = clBtnFace;
};
