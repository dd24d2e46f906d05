#include "platform/win/Resources.h"

#include <windows.h>

namespace vx::win {

std::string_view ResourceData(const wchar_t* name) {
    HMODULE module = GetModuleHandleW(nullptr);
    HRSRC resource = FindResourceW(module, name, MAKEINTRESOURCEW(10) /* RT_RCDATA */);
    if (!resource) return {};
    HGLOBAL loaded = LoadResource(module, resource);
    const void* data = loaded ? LockResource(loaded) : nullptr;
    return data ? std::string_view(static_cast<const char*>(data), SizeofResource(module, resource))
                : std::string_view{};
}

std::vector<std::wstring> ResourceNames() {
    std::vector<std::wstring> names;
    EnumResourceNamesW(
        GetModuleHandleW(nullptr), MAKEINTRESOURCEW(10) /* RT_RCDATA */,
        [](HMODULE, LPCWSTR, LPWSTR name, LONG_PTR out) -> BOOL {
            if (!IS_INTRESOURCE(name)) reinterpret_cast<std::vector<std::wstring>*>(out)->emplace_back(name);
            return TRUE;
        },
        reinterpret_cast<LONG_PTR>(&names));
    return names;
}

}  // namespace vx::win
