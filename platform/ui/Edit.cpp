#include "platform/ui/Edit.h"

#include <algorithm>

#include <oleacc.h>

#include "platform/TextCp936.h"
#include "platform/ui/Form.h"

namespace {
constexpr int kMargin = 2;  // left and right, between the box and the text

bool IsDialogKey(WPARAM key) { return key == VK_TAB || key == VK_RETURN || key == VK_ESCAPE; }

// The EDIT window's procedure in front of its own (kept in its user data).
LRESULT CALLBACK EditKeys(HWND edit, UINT msg, WPARAM wParam, LPARAM lParam) {
    const auto own = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(edit, GWLP_USERDATA));
    switch (msg) {
        case WM_KEYDOWN:
            if (IsDialogKey(wParam) && SendMessageW(GetParent(edit), CM_DIALOGKEY, wParam, lParam)) return 0;
            break;
        case WM_CHAR:
            if (wParam == '\t' || wParam == '\r' || wParam == VK_ESCAPE) return 0;  // dialog keys, not text
            break;
        case WM_SETFOCUS:
            SendMessageW(GetParent(edit), CM_ENTER, 0, 0);
            break;
    }
    return CallWindowProcW(own, edit, msg, wParam, lParam);
}
}  // namespace

TRzEdit::TRzEdit(TComponent* owner) : TWinControl(owner) {
    SetTabStop(true);
    TWinControl::SetColor(clWhite);
    SetBounds(Left(), Top(), 121, 21);
}

std::string TRzEdit::Text() const {
    if (!edit_) return text_;
    const int length = GetWindowTextLengthW(edit_);
    std::wstring wide(static_cast<size_t>(length) + 1, L'\0');
    wide.resize(GetWindowTextW(edit_, wide.data(), length + 1));
    return vx::WideToCp936(wide).value_or(std::string());
}

void TRzEdit::SetText(const std::string& text) {
    text_ = text;
    if (edit_) SetWindowTextW(edit_, vx::Cp936ToWide(text).c_str());
}

long TRzEdit::AccessibleRole() const { return ROLE_SYSTEM_TEXT; }

std::string TRzEdit::AccessibleValue() const { return Text(); }

void TRzEdit::SetColor(TColor color) {
    TWinControl::SetColor(color);
    if (edit_) InvalidateRect(edit_, nullptr, TRUE);
}

void TRzEdit::SetFocus() {
    if (edit_) ::SetFocus(edit_);
}

void TRzEdit::FontChanged() {
    TWinControl::FontChanged();
    ApplyFont();
}

void TRzEdit::ApplyFont() {
    if (!edit_) return;
    SendMessageW(edit_, WM_SETFONT, reinterpret_cast<WPARAM>(Font().Handle()), TRUE);
    PlaceEdit();
}

void TRzEdit::DestroyingHandle() {
    // The EDIT window still exists: keep its text for a later window.
    if (edit_) text_ = Text();
    edit_ = nullptr;
}

void TRzEdit::CreateEdit() {
    if (edit_ || !HandleAllocated()) return;
    edit_ = CreateWindowExW(0, L"EDIT", vx::Cp936ToWide(text_).c_str(),
                            WS_CHILD | WS_VISIBLE | ES_LEFT | ES_AUTOHSCROLL, 0, 0, 0, 0, Handle(), nullptr,
                            GetModuleHandleW(nullptr), nullptr);
    SendMessageW(edit_, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, 0);
    SetWindowLongPtrW(edit_, GWLP_USERDATA, GetWindowLongPtrW(edit_, GWLP_WNDPROC));
    SetWindowLongPtrW(edit_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(EditKeys));
    ApplyFont();
}

void TRzEdit::PlaceEdit() {
    if (!edit_) return;
    // One line of the font, centred in the box.
    HDC dc = GetDC(edit_);
    HGDIOBJ old = SelectObject(dc, Font().Handle());
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(edit_, dc);
    const int boxWidth = ClientWidth(), boxHeight = ClientHeight();
    const int lineHeight = std::min<int>(metrics.tmHeight, boxHeight);
    const int margin = Scaled(kMargin);
    MoveWindow(edit_, margin, (boxHeight - lineHeight) / 2, std::max(0, boxWidth - 2 * margin), lineHeight, TRUE);
}

void TRzEdit::WndProc(TMessage& message) {
    switch (message.Msg) {
        case WM_CREATE:
            TWinControl::WndProc(message);
            CreateEdit();
            return;
        case WM_DESTROY:  // the window went away without DestroyHandle
            DestroyingHandle();
            break;
        case WM_SIZE:
            PlaceEdit();
            break;
        case WM_SETFOCUS:
            SetFocus();
            message.Result = 0;
            return;
        case WM_LBUTTONDOWN:
            SetFocus();
            break;
        case CM_DIALOGKEY: {
            TForm* form = ParentForm(this);
            message.Result = form && form->DialogKey(message.WParam, message.LParam);
            return;
        }
        case CM_ENTER:
            if (TForm* form = ParentForm(this)) form->SetFocusedControl(this);
            return;
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORSTATIC: {
            if (reinterpret_cast<HWND>(message.LParam) != edit_) break;
            HDC dc = reinterpret_cast<HDC>(message.WParam);
            SetTextColor(dc, ColorToRGB(Font().Color()));
            SetBkColor(dc, ColorToRGB(Color()));
            if (!brush_.Get() || brushColour_ != Color()) {
                brushColour_ = Color();
                brush_.Reset(CreateSolidBrush(ColorToRGB(brushColour_)));
            }
            message.Result = reinterpret_cast<LRESULT>(brush_.Get());
            return;
        }
    }
    TWinControl::WndProc(message);
}
