#include "platform/ui/Edit.h"

#include <algorithm>

#include "platform/TextCp936.h"

namespace {
constexpr int kMargin = 2;  // left and right, between the box and the text
}  // namespace

TRzEdit::TRzEdit(TComponent* owner) : TWinControl(owner) {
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
    MoveWindow(edit_, kMargin, (boxHeight - lineHeight) / 2, std::max(0, boxWidth - 2 * kMargin), lineHeight, TRUE);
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
