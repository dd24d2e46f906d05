#include "wizard/Artwork.h"

#include <string>

#include "platform/ui/Dpi.h"
#include "platform/win/Resources.h"

namespace {
// The scales (percent) every picture is made at, smallest first.
constexpr int kMadeScales[] = {100, 125, 150, 200};

void LoadResourcePicture(TPNGObject& picture, const std::wstring& name) {
    const std::string_view data = vx::win::ResourceData(name.c_str());
    if (!data.empty()) picture.LoadFromMemory(data.data(), data.size());
}

std::wstring NameAtScale(const wchar_t* name, int scale) {
    return scale == 100 ? std::wstring(name) : name + (L"_" + std::to_wstring(scale));
}

bool IsScaleOf(int scale, int dpi) { return scale * kDesignDpi == dpi * 100; }
}  // namespace

void LoadPicture(TPNGObject& picture, const wchar_t* name, int dpi) {
    for (const int scale : kMadeScales) {
        if (!IsScaleOf(scale, dpi)) continue;
        LoadResourcePicture(picture, NameAtScale(name, scale));
        if (!picture.Empty()) return;
    }
    int source = kMadeScales[std::size(kMadeScales) - 1];
    for (const int scale : kMadeScales) {
        if (scale * kDesignDpi >= dpi * 100) {
            source = scale;
            break;
        }
    }
    TPNGObject design;
    LoadResourcePicture(design, NameAtScale(name, 100));
    LoadResourcePicture(picture, NameAtScale(name, source));
    if (picture.Empty()) picture.Assign(design);
    if (!design.Empty()) picture.ScaleTo(ScaleToDpi(design.Width(), dpi), ScaleToDpi(design.Height(), dpi));
}

ButtonPictures::ButtonPictures(const wchar_t* baseName, int dpi) {
    const std::wstring base = baseName;
    LoadPicture(normal, (base + L"_NORMAL").c_str(), dpi);
    LoadPicture(over, (base + L"_OVER").c_str(), dpi);
    LoadPicture(down, (base + L"_DOWN").c_str(), dpi);
    LoadPicture(disabled, (base + L"_DISABLED").c_str(), dpi);
}
