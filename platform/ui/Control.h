#pragma once
// Control bases of the widget layer.
//
// TComponent: ownership. An owner deletes what it owns when it is deleted.
// TControl: a rectangle on a parent (a TWinControl) with visibility, enabled
//   state, font, caption, mouse handling and events. Events are std::function
//   members raised only when assigned.
// TGraphicControl: a control without a window, painted on its parent's
//   surface through its own Canvas; the parent routes mouse input to it.
//
// Mouse messages reach a control's WndProc in its own client coordinates and
// become, in the platform's order: press -> MouseDown (left press captures
// the mouse until release); move -> MouseMove; left release over the control
// after a press on it -> Click, then MouseUp; a release elsewhere -> MouseUp
// only; a double click -> DblClick, then MouseDown with ssDouble, and its
// release gives no Click. CM_MOUSEENTER / CM_MOUSELEAVE arrive when the mouse
// moves onto / off the control (before the move itself is delivered), and
// CM_ENABLEDCHANGED after Enabled changed.
//
// Keyboard: the form keeps one focused control (see Form.h). A control with
// TabStop is reached with Tab in reading order; PressByKey is what Enter or
// Space does to it. The Default control of a page takes the focus when the
// page shows and answers Enter where the focus cannot; the Cancel control
// answers Esc.
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/Canvas.h"

class TWinControl;

class TComponent : public TObject {
public:
    explicit TComponent(TComponent* owner);
    ~TComponent() override;  // deletes owned components, last first
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    TComponent* Owner() const { return owner_; }
    int Tag() const { return tag_; }
    void SetTag(int tag) { tag_ = tag; }

private:
    TComponent* owner_;
    std::vector<TComponent*> owned_;
    int tag_ = 0;
};

class TControl : public TComponent {
public:
    explicit TControl(TComponent* owner);
    ~TControl() override;  // leaves its parent

    // Parent: the control joins the end of the parent's child list.
    TWinControl* Parent() const { return parent_; }
    virtual void SetParent(TWinControl* parent);

    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    virtual void SetBounds(int left, int top, int width, int height);
    void SetLeft(int left) { SetBounds(left, top_, width_, height_); }
    void SetTop(int top) { SetBounds(left_, top, width_, height_); }
    void SetWidth(int width) { SetBounds(left_, top_, width, height_); }
    void SetHeight(int height) { SetBounds(left_, top_, width_, height); }
    RECT BoundsRect() const { return {left_, top_, left_ + width_, top_ + height_}; }
    RECT ClientRect() const { return {0, 0, ClientWidth(), ClientHeight()}; }
    virtual int ClientWidth() const { return width_; }
    virtual int ClientHeight() const { return height_; }

    bool Visible() const { return visible_; }
    void SetVisible(bool visible);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);  // then Perform(CM_ENABLEDCHANGED)

    // The font follows the parent's until it is changed (ParentFont).
    TFont& Font() { return font_; }
    bool ParentFont() const { return parentFont_; }
    void SetParentFont(bool parentFont);

    // Caption text in code page 936.
    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& caption);

    const std::string& Hint() const { return hint_; }
    void SetHint(const std::string& hint) { hint_ = hint; }
    // Follows the parent until set.
    bool ShowHint() const;
    void SetShowHint(bool showHint);
    TAnchors Anchors() const { return anchors_; }
    void SetAnchors(TAnchors anchors) { anchors_ = anchors; }

    // Marks the control for painting / paints it now.
    virtual void Invalidate();
    virtual void Repaint();

    // Runs the control's message handling directly (through WindowProc).
    LRESULT Perform(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);

    // The replaceable message handler: Perform, the window procedure and the
    // mouse routing hand every message to it. It starts out calling the
    // virtual WndProc; a hook keeps the old value and calls it.
    std::function<void(TMessage&)> WindowProc;

    bool MouseCapture() const;
    void SetMouseCapture(bool capture);

    // The DPI of the control's form (the design's 96 without one), and a
    // design size in pixels at that DPI.
    int Dpi() const;
    int Scaled(int designPixels) const;

    // Keyboard access.
    bool TabStop() const { return tabStop_; }
    void SetTabStop(bool tabStop) { tabStop_ = tabStop; }
    bool Default() const { return default_; }
    void SetDefault(bool isDefault) { default_ = isDefault; }
    bool Cancel() const { return cancel_; }
    void SetCancel(bool cancel) { cancel_ = cancel; }
    // Whether the control has its form's keyboard focus, and whether the
    // focus mark shows on it (only once the keyboard has been used).
    bool Focused() const;
    bool ShowsFocusMark() const;
    // Enter or Space on the focused control; false when it has no use for it.
    virtual bool PressByKey() { return false; }
    // The window that takes the keys while the control is focused; null: the
    // form's own window (the form then hands the keys to the control).
    virtual HWND FocusWindow() const { return nullptr; }

    // What screen readers (MSAA) are told: the role (a ROLE_SYSTEM_ value; 0
    // keeps the control out of their view), the name (AccessibleName when
    // set, else the caption), the value, and state bits beyond those the
    // control's settings give (such as checked).
    virtual long AccessibleRole() const { return 0; }
    std::string AccessibleName() const { return accessibleName_.empty() ? caption_ : accessibleName_; }
    void SetAccessibleName(const std::string& name) { accessibleName_ = name; }
    virtual std::string AccessibleValue() const { return {}; }
    virtual long AccessibleState() const { return 0; }

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TMouseEvent OnMouseDown;
    TMouseMoveEvent OnMouseMove;
    TMouseEvent OnMouseUp;

protected:
    friend class TWinControl;

    // The message handler; unknown messages go to DefaultHandler.
    virtual void WndProc(TMessage& message);
    virtual void DefaultHandler(TMessage& message);

    // Mouse methods: each raises its event when assigned.
    virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
    virtual void MouseMove(TShiftState shift, int x, int y);
    virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
    virtual void Click();
    virtual void DblClick();

    // Whether a double click is delivered as such (else as a second press).
    bool doubleClicks_ = true;

    virtual bool IsWindowed() const { return false; }
    // The parent's font changed, or the control got a parent.
    void ParentFontChanged();
    virtual void FontChanged();

private:
    void HandleMouse(TMessage& message);

    TWinControl* parent_ = nullptr;
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    bool visible_ = true;
    bool enabled_ = true;
    TFont font_;
    bool parentFont_ = true;
    bool updatingFont_ = false;
    std::string caption_;
    std::string accessibleName_;
    std::string hint_;
    bool showHint_ = false;
    bool parentShowHint_ = true;
    TAnchors anchors_ = akLeft | akTop;
    bool clicked_ = false;
    bool tabStop_ = false;
    bool default_ = false;
    bool cancel_ = false;
};

class TGraphicControl : public TControl {
public:
    explicit TGraphicControl(TComponent* owner) : TControl(owner) {}

    TCanvas& Canvas() { return canvas_; }

    // Paints the control on `dc`, whose origin is the control's top-left
    // corner (the parent sets it up).
    void PaintOn(HDC dc);

protected:
    virtual void Paint() {}

private:
    TCanvas canvas_;
};
