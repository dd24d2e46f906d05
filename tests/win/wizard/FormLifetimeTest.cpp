// The wizard form as a unit, without the rest of the program: what happens
// while it is destroyed, and when it moves to a monitor of another scale.
#include <gtest/gtest.h>

#include "platform/win/Application.h"
#include "wizard/uMain.h"

// The form hooks its page control's message handling with a function that
// calls into the form. Its members go before the base class destroys the
// windows, and the page control still gets messages then (its pages leave,
// its window goes): by that time the hook must be gone.
TEST(WizardForm, PageControlHookIsGoneBeforeTheFormsMembers) {
    vx::win::Application().Initialize();
    auto* form = new TMain_Frm();
    TPageControl* pages = form->PageControl1;
    ASSERT_NE(pages->Handle(), nullptr);
    bool deleting = false, hookReachedWhileDeleting = false;
    // Stands in for the form's hook, which it calls until the form goes.
    pages->WindowProc = [&, hook = pages->WindowProc](TMessage& message) {
        if (!deleting) return hook(message);
        hookReachedWhileDeleting = true;  // the form's hook would run on a half-destroyed form
        message.Result = 0;
    };
    deleting = true;
    delete form;
    EXPECT_FALSE(hookReachedWhileDeleting);
}

// Moved to a monitor of another scale, the form lays itself out again at
// that scale where the system proposes, and back at 100 % as it began.
TEST(WizardForm, FollowsTheScaleOfTheMonitorItIsMovedTo) {
    vx::win::Application().Initialize();
    TMain_Frm form;
    ASSERT_EQ(form.Dpi(), 96);  // the prefix's scale
    const RECT startEdit = form.SetupPath_edt->BoundsRect();
    const struct {
        int dpi;
        RECT suggested;
        RECT mainButton, pathEdit;  // on their pages
        int width, height, fontHeight;
    } moves[] = {
        {144, {100, 50, 987, 637}, {257, 447, 634, 551}, {192, 245, 680, 283}, 887, 587, -23},
        {192, {0, 0, 1182, 782}, {342, 596, 844, 734}, {256, 326, 906, 376}, 1182, 782, -30},
        {96, {10, 20, 601, 411}, {171, 298, 422, 367}, startEdit, 591, 391, -15},
    };
    for (const auto& move : moves) {
        SCOPED_TRACE(move.dpi);
        RECT suggested = move.suggested;
        SendMessageW(form.Handle(), 0x02E0 /* WM_DPICHANGED */, MAKEWPARAM(move.dpi, move.dpi),
                     reinterpret_cast<LPARAM>(&suggested));
        EXPECT_EQ(form.Dpi(), move.dpi);
        RECT window{};
        GetWindowRect(form.Handle(), &window);
        EXPECT_EQ(window.left, move.suggested.left);
        EXPECT_EQ(window.top, move.suggested.top);
        EXPECT_EQ(window.right - window.left, move.width);
        EXPECT_EQ(window.bottom - window.top, move.height);
        const RECT button = form.VxButton1->BoundsRect(), edit = form.SetupPath_edt->BoundsRect();
        EXPECT_TRUE(EqualRect(&button, &move.mainButton));
        EXPECT_TRUE(EqualRect(&edit, &move.pathEdit));
        EXPECT_EQ(form.SetupPath_edt->Font().Height(), move.fontHeight);
        // The rounded region follows the size.
        RECT region{};
        ASSERT_NE(GetWindowRgnBox(form.Handle(), &region), ERROR);
        EXPECT_EQ(region.right, move.width);
        EXPECT_EQ(region.bottom, move.height);
    }
}
