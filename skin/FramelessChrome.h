#pragma once
// The chrome of the frameless windows drawn from pictures (the setup wizard,
// the uninstaller): pages reaching the window's edges with their tabs
// hidden, the rounded region, and the window system's move loop started by
// dragging a picture.
#include <functional>

#include "platform/ui/Form.h"
#include "platform/ui/PageControl.h"

class FramelessChrome {
public:
    // Hooks the page control and hides its tabs; the form's region is made
    // by ApplyRoundedRegion, once the form has its size.
    FramelessChrome(TForm& form, TPageControl& pages);
    // Gives the page control its own handling back: it still gets messages
    // while the form's windows are destroyed, after this is gone.
    ~FramelessChrome();
    FramelessChrome(const FramelessChrome&) = delete;
    FramelessChrome& operator=(const FramelessChrome&) = delete;

    // The rounded region at the form's present size and scale.
    void ApplyRoundedRegion();
    // For a picture's mouse move: the window follows the mouse while the
    // left button is held (the move loop would follow a free mouse too).
    void DragByPicture();

private:
    void PageControlWndProc(TMessage& message);

    TForm& form_;
    TPageControl& pages_;
    std::function<void(TMessage&)> oldPageProc_;
};
