#pragma once
// TVxWinButton: the windowed picture button. Each paint composes, in an
// off-screen bitmap that keeps its pixels between paints, the part of the
// parent under the button, the state's picture and the caption, and puts the
// result on the window with one block copy. Pressing it releases every other
// windowed picture button of the same parent.
#include <memory>

#include "controls/PictureControl.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/WinControl.h"

class TVxWinButton : public TPictureButton<TCustomControl> {
public:
    explicit TVxWinButton(TComponent* owner);
    ~TVxWinButton() override;

    // Writing does nothing when disabled or unchanged; otherwise stores the
    // value, sets the pressed or normal look and repaints (no group rule).
    void SetDown(bool down);

    // Renders the parent's content under the button into `dc`, whose origin
    // is the button's top-left corner.
    void DrawParentBackground(HDC dc);
    // Sets Down False on every other TVxWinButton of the parent.
    void ReleaseSiblings();

protected:
    void Paint() override;
    void WndProc(TMessage& message) override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void Click() override;
    // The window is made enabled even for a disabled button (see WndProc).
    DWORD WindowStyle() const override { return TCustomControl::WindowStyle() & ~WS_DISABLED; }

private:
    std::unique_ptr<TBitmap> bitmap_;
};
