#pragma once
// A font description (face, pixel height, colour, character set, style) that
// makes its GDI font on demand. Faces missing on the machine ("微软雅黑",
// "宋体" under Wine) fall back to an installed Chinese face.
#include <functional>
#include <string>

#include "platform/ui/UiTypes.h"

enum TFontStyle : std::uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

class TFont : public TObject {
public:
    TFont();
    ~TFont() override;
    TFont(const TFont&) = delete;
    TFont& operator=(const TFont&) = delete;

    // Copies the description (not OnChange); raises OnChange once.
    void Assign(const TFont& source);

    // Face name in code page 936 bytes.
    const std::string& Name() const { return name_; }
    void SetName(const std::string& name);
    // Negative: character height in pixels; positive: cell height.
    int Height() const { return height_; }
    void SetHeight(int height);
    TColor Color() const { return color_; }
    void SetColor(TColor color);
    BYTE Charset() const { return charset_; }
    void SetCharset(BYTE charset);
    std::uint8_t Style() const { return style_; }
    void SetStyle(std::uint8_t style);

    // The GDI font; owned by this object, valid until the next change.
    HFONT Handle() const;

    // Called after every change.
    std::function<void()> OnChange;

private:
    void Changed();
    void ReleaseHandle() const;

    std::string name_;
    int height_;
    TColor color_;
    BYTE charset_;
    std::uint8_t style_;
    mutable HFONT handle_ = nullptr;
};

// The face to ask GDI for: `face` when a font family of that name is
// installed, otherwise "WenQuanYi Micro Hei" when that one is, otherwise
// `face` unchanged (GDI then picks its own substitute).
std::wstring ResolveFontFace(const std::wstring& face);
