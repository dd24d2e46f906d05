#include "platform/win/WindowChrome.h"

#include <shlobj.h>

#include "platform/TextCp936.h"
#include "platform/win/Handles.h"

namespace vx::win {

void SetRoundedRegion(HWND window, int width, int height, int ellipseWidth, int ellipseHeight) {
    HRGN region = CreateRoundRectRgn(0, 0, width, height, ellipseWidth, ellipseHeight);
    // The window owns the region from here on.
    if (region && !SetWindowRgn(window, region, TRUE)) DeleteObject(region);
}

bool IsMaximized(HWND window) { return IsZoomed(window) != FALSE; }

bool LeftButtonHeld() {
    const int button = GetSystemMetrics(SM_SWAPBUTTON) ? VK_RBUTTON : VK_LBUTTON;
    return (GetAsyncKeyState(button) & 0x8000) != 0;
}

void ReleaseMouseCapture() { ReleaseCapture(); }

std::string BrowseForFolderDialog(HWND owner, const std::string& title) {
    const std::wstring wideTitle = Cp936ToWide(title);
    BROWSEINFOW info{};
    info.hwndOwner = owner;
    info.lpszTitle = wideTitle.c_str();
    CoTaskMem<ITEMIDLIST> items;
    *items.put() = SHBrowseForFolderW(&info);
    if (!items.get()) return {};
    wchar_t path[MAX_PATH + 1] = {};
    if (!SHGetPathFromIDListW(items.get(), path)) return {};
    return WideToCp936(path).value_or(std::string{});
}

}  // namespace vx::win
