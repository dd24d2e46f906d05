// The form's keyboard focus: the tab order, moving the focus, and what Tab,
// Enter, Space and Esc do.
#include <algorithm>

#include "platform/ui/Accessible.h"
#include "platform/ui/Form.h"
#include "platform/ui/ReadingOrder.h"

namespace {

// Never freed: forms may go with other static objects (the application's
// main form) after this one's destruction would have run.
std::vector<TForm*>& LiveForms() {
    static auto* forms = new std::vector<TForm*>;
    return *forms;
}

bool Usable(const TControl* control) { return control && control->Enabled() && Showing(control); }

void Collect(const TWinControl* parent, std::vector<TControl*>& found) {
    for (int i = 0; i < parent->ControlCount(); ++i) {
        TControl* control = parent->Controls(i);
        if (!control->Visible()) continue;
        if (control->TabStop() && control->Enabled()) found.push_back(control);
        if (auto* container = dynamic_cast<const TWinControl*>(control)) Collect(container, found);
    }
}

bool Inside(const TControl* control, const TWinControl* container) {
    for (const TControl* c = control; c; c = c->Parent())
        if (c == container) return true;
    return false;
}

TControl* FirstUsable(const TForm& form, bool (TControl::*flag)() const) {
    std::vector<TControl*> controls;
    Collect(&form, controls);  // only tab stops, which the default and cancel buttons are
    for (TControl* control : controls)
        if ((control->*flag)() && Usable(control)) return control;
    return nullptr;
}

}  // namespace

TForm* ParentForm(const TControl* control) {
    for (const TControl* c = control; c; c = c->Parent())
        if (auto* form = dynamic_cast<const TForm*>(c)) return const_cast<TForm*>(form);
    return nullptr;
}

bool Showing(const TControl* control) {
    for (const TControl* c = control; c && !dynamic_cast<const TForm*>(c); c = c->Parent())
        if (!c->Visible()) return false;
    return true;
}

void TForm::RegisterLive(bool live) {
    auto& forms = LiveForms();
    if (live)
        forms.push_back(this);
    else
        std::erase(forms, this);
}

void TForm::ForgetFocus(const TControl* control) {
    for (TForm* form : LiveForms())
        if (form->focused_ == control) form->focused_ = nullptr;
}

std::vector<TControl*> TForm::TabOrder() const {
    std::vector<TControl*> controls;
    Collect(this, controls);
    SortReadingOrder(controls);
    return controls;
}

void TForm::SetFocusedControl(TControl* control) {
    if (control != focused_) {
        TControl* old = focused_;
        focused_ = control;
        if (focusMarkShown_) {
            if (old) old->Invalidate();
            if (control) control->Invalidate();
        }
        FocusChanged();
    }
    ApplySystemFocus();
}

void TForm::ApplySystemFocus() {
    if (!HandleAllocated() || GetActiveWindow() != Handle()) return;
    HWND target = focused_ && focused_->FocusWindow() ? focused_->FocusWindow() : Handle();
    if (GetFocus() != target) ::SetFocus(target);
}

void TForm::SelectNext(bool forward) {
    const std::vector<TControl*> order = TabOrder();
    if (order.empty()) return;
    const auto at = std::find(order.begin(), order.end(), focused_);
    std::size_t next = 0;
    if (at == order.end())
        next = forward ? 0 : order.size() - 1;
    else {
        const std::size_t index = at - order.begin();
        next = forward ? (index + 1) % order.size() : (index + order.size() - 1) % order.size();
    }
    SetFocusedControl(order[next]);
}

void TForm::FocusFirstIn(const TWinControl* container) {
    std::vector<TControl*> inside;
    for (TControl* control : TabOrder())
        if (Inside(control, container)) inside.push_back(control);
    const auto isDefault = std::find_if(inside.begin(), inside.end(), [](TControl* c) { return c->Default(); });
    if (isDefault != inside.end())
        SetFocusedControl(*isDefault);
    else if (!inside.empty())
        SetFocusedControl(inside.front());
    else if (!Usable(focused_))
        SetFocusedControl(nullptr);
}

void TForm::ShowFocusMark() {
    if (focusMarkShown_) return;
    focusMarkShown_ = true;
    if (focused_) focused_->Invalidate();
}

bool TForm::DialogKey(WPARAM key, LPARAM flags) {
    const bool repeated = (flags & (1 << 30)) != 0;  // held down: pressed once only
    switch (key) {
        case VK_TAB:
            ShowFocusMark();
            SelectNext((GetKeyState(VK_SHIFT) & 0x8000) == 0);
            return true;
        case VK_RETURN:
        case VK_SPACE: {
            ShowFocusMark();
            if (repeated) return true;
            if (Usable(focused_) && focused_->PressByKey()) return true;
            if (key == VK_SPACE) return false;
            TControl* target = FirstUsable(*this, &TControl::Default);
            return target && target->PressByKey();
        }
        case VK_ESCAPE: {
            if (repeated) return true;
            TControl* target = FirstUsable(*this, &TControl::Cancel);
            return target && target->PressByKey();
        }
    }
    return false;
}

void TForm::FocusChanged() {
    if (focused_ && GetActiveWindow() == Handle()) NotifyAccessibleEvent(EVENT_OBJECT_FOCUS, focused_);
}
