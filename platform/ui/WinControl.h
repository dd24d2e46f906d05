#pragma once
// Windowed controls.
//
// TWinControl: a control with a window of its own and an ordered list of
// child controls (index 0 lies lowest). It paints its background (Color),
// then its own content (PaintWindow), then its visible graphic children in
// index order. Mouse messages over a graphic child (the topmost visible,
// enabled one under the mouse, or the one holding the capture) go to that
// child in the child's coordinates; otherwise the window handles them itself.
// WM_PAINT with a device context in wParam and WM_ERASEBKGND paint into that
// context, so a child can ask its parent to render the part under it.
//
// Double buffering: WM_PAINT renders background, PaintWindow and the graphic
// children into an off-screen bitmap and copies it to the window in one piece;
// WM_ERASEBKGND then leaves the window alone.
//
// Realign lays the children out again (AlignControls; the base does nothing).
//
// TCustomControl: a windowed control with its own Canvas and a Paint method.
#include <vector>

#include "platform/ui/Control.h"

class TWinControl : public TControl {
public:
    explicit TWinControl(TComponent* owner);
    ~TWinControl() override;  // children are left without a parent

    // The window; made when the control has a parent with a window (or, for
    // a form, at construction).
    HWND Handle() const { return handle_; }
    bool HandleAllocated() const { return handle_ != nullptr; }
    // The control of one of the layer's windows; null for any other window.
    static TWinControl* FromHandle(HWND window);

    void SetParent(TWinControl* parent) override;
    void SetBounds(int left, int top, int width, int height) override;
    int ClientWidth() const override;
    int ClientHeight() const override;

    int ControlCount() const { return static_cast<int>(controls_.size()); }
    TControl* Controls(int index) const { return controls_.at(index); }
    // The topmost visible graphic child containing `point` (client
    // coordinates); disabled ones only when `allowDisabled`.
    TControl* ControlAtPos(POINT point, bool allowDisabled) const;

    TColor Color() const { return color_; }
    void SetColor(TColor color);

    void Invalidate() override;
    void Repaint() override;
    void Update();  // paints pending invalid areas now

    bool DoubleBuffered() const { return doubleBuffered_; }
    void SetDoubleBuffered(bool doubleBuffered);

    void Realign() { AlignControls(); }

protected:
    friend class TControl;

    void WndProc(TMessage& message) override;
    void DefaultHandler(TMessage& message) override;
    bool IsWindowed() const override { return true; }
    void FontChanged() override;

    // Window creation details; a form overrides them.
    virtual DWORD WindowStyle() const;
    virtual DWORD WindowExStyle() const { return 0; }
    virtual HWND ParentWindow() const;
    void CreateHandle();
    void DestroyHandle();
    // Called by DestroyHandle while the window and its children still exist.
    virtual void DestroyingHandle() {}

    // Whether WM_PAINT goes through the off-screen bitmap: DoubleBuffered,
    // unless a kind of control follows another's setting.
    virtual bool PaintsBuffered() const { return doubleBuffered_; }
    // Lays out the children; called by Realign.
    virtual void AlignControls() {}
    // Fills the client area behind everything (WM_ERASEBKGND, or the
    // off-screen bitmap when double buffered); the base uses Color.
    virtual void PaintBackground(HDC dc);
    // Content of the window itself, under the graphic children.
    virtual void PaintWindow(HDC dc);
    void PaintHandler(HDC dc);
    void PaintBuffered(HDC dc, const RECT& area);
    void PaintControls(HDC dc);

private:
    static LRESULT CALLBACK WindowProcedure(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT HandleWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam);
    bool RouteToChild(TMessage& message);
    void TrackMouse(POINT point);
    void InsertControl(TControl* control);
    void RemoveControl(TControl* control);

    HWND handle_ = nullptr;
    std::vector<TControl*> controls_;
    TControl* captureControl_ = nullptr;
    TColor color_ = clBtnFace;
    bool trackingLeave_ = false;
    bool doubleBuffered_ = false;
};

class TCustomControl : public TWinControl {
public:
    explicit TCustomControl(TComponent* owner) : TWinControl(owner) {}

    // Draws on the window; has a device context while Paint runs.
    TCanvas& Canvas() { return canvas_; }

protected:
    virtual void Paint() {}
    void PaintWindow(HDC dc) override;

private:
    TCanvas canvas_;
};
