#include "wizard/Artwork.h"

#include <string>

#include "platform/win/Resources.h"

void LoadPicture(TPNGObject& picture, const wchar_t* name) {
    const std::string_view data = vx::win::ResourceData(name);
    if (!data.empty()) picture.LoadFromMemory(data.data(), data.size());
}

ButtonPictures::ButtonPictures(const wchar_t* baseName) {
    const std::wstring base = baseName;
    LoadPicture(normal, (base + L"_NORMAL").c_str());
    LoadPicture(over, (base + L"_OVER").c_str());
    LoadPicture(down, (base + L"_DOWN").c_str());
    LoadPicture(disabled, (base + L"_DISABLED").c_str());
}
