// The wizard form as a unit, without the rest of the program: what happens
// while it is destroyed.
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
