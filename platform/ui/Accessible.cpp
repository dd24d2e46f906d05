#include "platform/ui/Accessible.h"

#include <oleacc.h>

#include <string>
#include <vector>

#include "platform/TextCp936.h"
#include "platform/ui/Form.h"
#include "platform/ui/ReadingOrder.h"
#include "platform/win/Handles.h"

namespace {

// The showing controls with a role inside `parent`, looking through
// containers without one.
void Collect(const TWinControl* parent, std::vector<TControl*>& found) {
    for (int i = 0; i < parent->ControlCount(); ++i) {
        TControl* control = parent->Controls(i);
        if (!control->Visible()) continue;
        if (control->AccessibleRole() != 0)
            found.push_back(control);
        else if (auto* container = dynamic_cast<const TWinControl*>(control))
            Collect(container, found);
    }
}

std::vector<TControl*> Children(const TWinControl* root) {
    std::vector<TControl*> children;
    Collect(root, children);
    SortReadingOrder(children);
    return children;
}

// A control's top-left corner in `root`'s client area.
POINT PositionIn(const TControl* control, const TWinControl* root) {
    POINT point{0, 0};
    for (const TControl* c = control; c && c != root; c = c->Parent()) {
        point.x += c->Left();
        point.y += c->Top();
    }
    return point;
}

bool HasFocus(const TControl* control) {
    const TForm* form = ParentForm(control);
    return form && form->FocusedControl() == control && GetActiveWindow() == form->Handle();
}

HRESULT Text(const std::string& text, BSTR* out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (text.empty()) return S_FALSE;
    *out = SysAllocString(vx::Cp936ToWide(text).c_str());
    return *out ? S_OK : E_OUTOFMEMORY;
}

VARIANT ChildVariant(long id) {
    VARIANT variant;
    VariantInit(&variant);
    variant.vt = VT_I4;
    variant.lVal = id;
    return variant;
}

class ControlAccessible final : public IAccessible {
public:
    explicit ControlAccessible(HWND window) : window_(window) {}

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (!out) return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_IDispatch || iid == __uuidof(IAccessible)) {
            *out = static_cast<IAccessible*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&refs_); }
    ULONG STDMETHODCALLTYPE Release() override {
        const LONG left = InterlockedDecrement(&refs_);
        if (left == 0) delete this;
        return left;
    }

    // IDispatch: clients call the IAccessible methods themselves.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        if (!count) return E_POINTER;
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
        return E_NOTIMPL;
    }

    // IAccessible
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
        if (!parent) return E_POINTER;
        *parent = nullptr;
        if (!Root()) return RPC_E_DISCONNECTED;
        return AccessibleObjectFromWindow(window_, OBJID_WINDOW, IID_IDispatch, reinterpret_cast<void**>(parent));
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override {
        if (!count) return E_POINTER;
        TWinControl* root = Root();
        if (!root) return RPC_E_DISCONNECTED;
        *count = static_cast<long>(Children(root).size());
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        TControl* control = nullptr;
        if (HRESULT result = Find(child, control); FAILED(result)) return result;
        return S_FALSE;  // children are simple elements of this object
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
        TControl* control = nullptr;
        if (HRESULT result = Find(child, control); FAILED(result)) return result;
        return Text(control->AccessibleName(), name);
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
        TControl* control = nullptr;
        if (HRESULT result = Find(child, control); FAILED(result)) return result;
        return Text(control->AccessibleValue(), value);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override {
        TControl* control = nullptr;
        if (HRESULT result = Find(child, control); FAILED(result)) return result;
        return Text("", description);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
        if (!role) return E_POINTER;
        TControl* control = nullptr;
        if (HRESULT result = Find(child, control); FAILED(result)) return result;
        const long own = control->AccessibleRole();
        *role = ChildVariant(own != 0 ? own : ROLE_SYSTEM_CLIENT);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
        if (!state) return E_POINTER;
        TControl* control = nullptr;
        if (HRESULT result = Find(child, control); FAILED(result)) return result;
        long bits = control->AccessibleState();
        if (!control->Enabled()) bits |= STATE_SYSTEM_UNAVAILABLE;
        if (control->TabStop()) bits |= STATE_SYSTEM_FOCUSABLE;
        if (control->TabStop() && HasFocus(control)) bits |= STATE_SYSTEM_FOCUSED;
        *state = ChildVariant(bits);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override {
        return get_accDescription(child, help);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT, long* topic) override {
        if (file) *file = nullptr;
        if (topic) *topic = 0;
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override {
        TControl* control = nullptr;
        if (HRESULT result = Find(child, control); FAILED(result)) return result;
        return Text(control->Default() ? "Enter" : control->Cancel() ? "Esc" : "", shortcut);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override {
        if (!focus) return E_POINTER;
        VariantInit(focus);
        TWinControl* root = Root();
        if (!root) return RPC_E_DISCONNECTED;
        const std::vector<TControl*> children = Children(root);
        for (std::size_t i = 0; i < children.size(); ++i)
            if (HasFocus(children[i])) {
                *focus = ChildVariant(static_cast<long>(i + 1));
                return S_OK;
            }
        if (GetFocus() != window_) return S_FALSE;
        *focus = ChildVariant(CHILDID_SELF);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override {
        if (!selection) return E_POINTER;
        VariantInit(selection);
        return Root() ? S_FALSE : RPC_E_DISCONNECTED;
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
        TControl* control = nullptr;
        if (HRESULT result = Find(child, control); FAILED(result)) return result;
        switch (control->AccessibleRole()) {
            case ROLE_SYSTEM_PUSHBUTTON:
                return Text("按下", action);
            case ROLE_SYSTEM_CHECKBUTTON:
                return Text(control->AccessibleState() & STATE_SYSTEM_CHECKED ? "取消选中" : "选中", action);
            default:
                return Text("", action);
        }
    }
    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override {
        TControl* control = nullptr;
        if (HRESULT result = Find(child, control); FAILED(result)) return result;
        if (!(flags & SELFLAG_TAKEFOCUS) || !control->TabStop()) return DISP_E_MEMBERNOTFOUND;
        if (TForm* form = ParentForm(control)) form->SetFocusedControl(control);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height, VARIANT child) override {
        if (!left || !top || !width || !height) return E_POINTER;
        TControl* control = nullptr;
        if (HRESULT result = Find(child, control); FAILED(result)) return result;
        POINT origin = PositionIn(control, Root());
        ClientToScreen(window_, &origin);
        *left = origin.x;
        *top = origin.y;
        *width = control->Width();
        *height = control->Height();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override {
        if (!end) return E_POINTER;
        VariantInit(end);
        TControl* control = nullptr;
        if (HRESULT result = Find(start, control); FAILED(result)) return result;
        const long count = static_cast<long>(Children(Root()).size());
        const long from = start.lVal;
        long to = 0;
        switch (direction) {
            case NAVDIR_FIRSTCHILD:
                to = from == CHILDID_SELF && count > 0 ? 1 : 0;
                break;
            case NAVDIR_LASTCHILD:
                to = from == CHILDID_SELF ? count : 0;
                break;
            case NAVDIR_NEXT:
            case NAVDIR_DOWN:
            case NAVDIR_RIGHT:
                to = from != CHILDID_SELF && from < count ? from + 1 : 0;
                break;
            case NAVDIR_PREVIOUS:
            case NAVDIR_UP:
            case NAVDIR_LEFT:
                to = from > 1 ? from - 1 : 0;
                break;
        }
        if (to == 0) return S_FALSE;
        *end = ChildVariant(to);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* at) override {
        if (!at) return E_POINTER;
        VariantInit(at);
        TWinControl* root = Root();
        if (!root) return RPC_E_DISCONNECTED;
        POINT point{x, y};
        ScreenToClient(window_, &point);
        const std::vector<TControl*> children = Children(root);
        for (std::size_t i = children.size(); i-- > 0;) {
            const POINT origin = PositionIn(children[i], root);
            const RECT bounds{origin.x, origin.y, origin.x + children[i]->Width(), origin.y + children[i]->Height()};
            if (PtInRect(&bounds, point)) {
                *at = ChildVariant(static_cast<long>(i + 1));
                return S_OK;
            }
        }
        RECT client{};
        GetClientRect(window_, &client);
        if (!PtInRect(&client, point)) return S_FALSE;
        *at = ChildVariant(CHILDID_SELF);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
        TControl* control = nullptr;
        if (HRESULT result = Find(child, control); FAILED(result)) return result;
        if (!control->Enabled()) return E_FAIL;
        // Later, from the message loop: the press may run an install, and the
        // screen reader is waiting for this call to return.
        PostMessageW(window_, CM_DEFAULTACTION, 0, reinterpret_cast<LPARAM>(control));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

private:
    ~ControlAccessible() = default;

    // The control behind the window, or null once the window is gone.
    TWinControl* Root() const { return IsWindow(window_) ? TWinControl::FromHandle(window_) : nullptr; }

    HRESULT Find(const VARIANT& child, TControl*& control) const {
        TWinControl* root = Root();
        if (!root) return RPC_E_DISCONNECTED;
        if (child.vt != VT_I4) return E_INVALIDARG;
        if (child.lVal == CHILDID_SELF) {
            control = root;
            return S_OK;
        }
        const std::vector<TControl*> children = Children(root);
        if (child.lVal < 1 || child.lVal > static_cast<long>(children.size())) return E_INVALIDARG;
        control = children[child.lVal - 1];
        return S_OK;
    }

    HWND window_;
    LONG refs_ = 1;
};

}  // namespace

LRESULT AnswerAccessibleObject(TWinControl* control, WPARAM wParam) {
    vx::win::ComPtr<IAccessible> accessible;
    *accessible.put() = new ControlAccessible(control->Handle());
    return LresultFromObject(__uuidof(IAccessible), wParam, accessible.get());  // takes its own reference
}

void PressForScreenReader(TWinControl* root, LPARAM control) {
    const auto* target = reinterpret_cast<const TControl*>(control);
    for (TControl* child : Children(root))
        if (child == target && child->Enabled()) {
            child->PressByKey();
            return;
        }
    if (target == root && root->Enabled()) root->PressByKey();
}

void NotifyAccessibleEvent(DWORD event, const TControl* control) {
    const TForm* form = ParentForm(control);
    if (!control || !form || !form->HandleAllocated() || !IsWindowVisible(form->Handle())) return;
    const std::vector<TControl*> children = Children(form);
    for (std::size_t i = 0; i < children.size(); ++i)
        if (children[i] == control) {
            NotifyWinEvent(event, form->Handle(), OBJID_CLIENT, static_cast<LONG>(i + 1));
            return;
        }
    if (control == form) NotifyWinEvent(event, form->Handle(), OBJID_CLIENT, CHILDID_SELF);
}
