#pragma once
// TRzEdit: a single-line text box over a real Win32 EDIT window (keyboard
// input, caret, selection, clipboard).
//
// The control's own window is a plain container in the background colour;
// the EDIT window (ES_AUTOHSCROLL, no border) sits inside it, as wide as the
// container less a small margin and vertically centred, so the text sits in
// the middle of the box. The container answers WM_CTLCOLOREDIT with Color
// and Font().Color(), and hands the focus on to the EDIT window (a click on
// the margin focuses it too). Font() applies to the EDIT window, with the
// widget layer's face fallback.
//
// Tab, Enter and Esc typed into the EDIT window go to the form (dialog keys);
// the form learns when a click gives the EDIT window the focus.
//
// The frame settings are stored only: the wizard's page picture draws the box.
#include <string>

#include "platform/ui/GdiObjects.h"
#include "platform/ui/WinControl.h"

class TRzEdit : public TWinControl {
public:
    explicit TRzEdit(TComponent* owner);

    // Text in code page 936 (characters it cannot hold come back as '?').
    std::string Text() const;
    void SetText(const std::string& text);

    // Background of the box.
    TColor Color() const { return TWinControl::Color(); }
    void SetColor(TColor color);

    // The EDIT window; null while the control has no window.
    HWND EditHandle() const { return edit_; }
    // Gives the EDIT window the keyboard focus.
    void SetFocus();
    HWND FocusWindow() const override { return edit_; }
    long AccessibleRole() const override;          // editable text
    std::string AccessibleValue() const override;  // the text

    bool FrameVisible = true;
    TColor FrameColor = 0xE1915A;
    bool FrameHotTrack = true;

protected:
    void WndProc(TMessage& message) override;
    void FontChanged() override;
    void DestroyingHandle() override;

private:
    void CreateEdit();
    void PlaceEdit();
    void ApplyFont();

    HWND edit_ = nullptr;
    std::string text_;  // kept while there is no EDIT window
    GdiObject<HBRUSH> brush_;  // of brushColour_
    TColor brushColour_ = clWhite;
};
