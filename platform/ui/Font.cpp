#include "platform/ui/Font.h"

#include <algorithm>
#include <map>

#include "platform/TextCp936.h"

namespace {
constexpr wchar_t kFallbackFace[] = L"WenQuanYi Micro Hei";

int CALLBACK NoteFound(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
    *reinterpret_cast<bool*>(found) = true;
    return 0;
}

bool FaceInstalled(const std::wstring& face) {
    if (face.empty() || face.size() >= LF_FACESIZE) return false;
    LOGFONTW query{};
    query.lfCharSet = DEFAULT_CHARSET;
    face.copy(query.lfFaceName, face.size());
    bool found = false;
    HDC screen = GetDC(nullptr);
    EnumFontFamiliesExW(screen, &query, NoteFound, reinterpret_cast<LPARAM>(&found), 0);
    ReleaseDC(nullptr, screen);
    return found;
}
}  // namespace

std::wstring ResolveFontFace(const std::wstring& face) {
    static std::map<std::wstring, std::wstring> resolved;  // GUI thread only
    auto known = resolved.find(face);
    if (known != resolved.end()) return known->second;
    std::wstring result = face;
    if (!FaceInstalled(face) && FaceInstalled(kFallbackFace)) result = kFallbackFace;
    resolved.emplace(face, result);
    return result;
}

// Defaults as a fresh form font: the shell's dialog face at 8 points (96 dpi).
TFont::TFont() : name_("Tahoma"), height_(-11), color_(clWindowText), charset_(DEFAULT_CHARSET), style_(0) {}

TFont::~TFont() { ReleaseHandle(); }

void TFont::Assign(const TFont& source) {
    if (&source == this) return;
    name_ = source.name_;
    height_ = source.height_;
    color_ = source.color_;
    charset_ = source.charset_;
    style_ = source.style_;
    Changed();
}

void TFont::SetName(const std::string& name) {
    if (name == name_) return;
    name_ = name;
    Changed();
}

void TFont::SetHeight(int height) {
    if (height == height_) return;
    height_ = height;
    Changed();
}

void TFont::SetColor(TColor color) {
    if (color == color_) return;
    color_ = color;
    Changed();
}

void TFont::SetCharset(BYTE charset) {
    if (charset == charset_) return;
    charset_ = charset;
    Changed();
}

void TFont::SetStyle(std::uint8_t style) {
    if (style == style_) return;
    style_ = style;
    Changed();
}

HFONT TFont::Handle() const {
    if (handle_) return handle_;
    LOGFONTW font{};
    font.lfHeight = height_;
    font.lfWeight = (style_ & fsBold) ? FW_BOLD : FW_NORMAL;
    font.lfItalic = (style_ & fsItalic) ? TRUE : FALSE;
    font.lfUnderline = (style_ & fsUnderline) ? TRUE : FALSE;
    font.lfStrikeOut = (style_ & fsStrikeOut) ? TRUE : FALSE;
    const std::wstring face = ResolveFontFace(vx::Cp936ToWide(name_));
    // A fallback face is a GB2312 font: asking for ANSI would refuse its glyphs.
    font.lfCharSet = face == vx::Cp936ToWide(name_) ? charset_ : DEFAULT_CHARSET;
    font.lfQuality = DEFAULT_QUALITY;
    face.copy(font.lfFaceName, std::min<size_t>(face.size(), LF_FACESIZE - 1));
    handle_ = CreateFontIndirectW(&font);
    return handle_;
}

void TFont::Changed() {
    ReleaseHandle();
    if (OnChange) OnChange();
}

void TFont::ReleaseHandle() const {
    if (handle_) DeleteObject(handle_);
    handle_ = nullptr;
}
