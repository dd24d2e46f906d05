#include "platform/win/Registry.h"

#include "platform/TextCp936.h"

namespace vx::win {

REGSAM TRegistry::ViewFlags() const { return root_ == HKEY_LOCAL_MACHINE ? KEY_WOW64_32KEY : 0; }

bool TRegistry::OpenKey(const std::string& path, bool canCreate) {
    CloseKey();
    const std::wstring subKey = Cp936ToWide(!path.empty() && path[0] == '\\' ? path.substr(1) : path);
    const REGSAM access = KEY_ALL_ACCESS | ViewFlags();
    HKEY key = nullptr;
    const LONG status = canCreate ? RegCreateKeyExW(root_, subKey.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                                    access, nullptr, &key, nullptr)
                                  : RegOpenKeyExW(root_, subKey.c_str(), 0, access, &key);
    if (status != ERROR_SUCCESS) return false;
    current_ = key;
    return true;
}

void TRegistry::CloseKey() {
    if (current_) RegCloseKey(current_);
    current_ = nullptr;
}

std::string TRegistry::ReadString(const std::string& name) {
    if (!current_) return {};
    const std::wstring value = Cp936ToWide(name);
    DWORD type = 0, size = 0;
    if (RegQueryValueExW(current_, value.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return {};
    if (type != REG_SZ && type != REG_EXPAND_SZ)
        throw RegistryError("Invalid data type for '" + name + "'");
    std::wstring data(size / sizeof(wchar_t) + 1, L'\0');
    size = static_cast<DWORD>(data.size() * sizeof(wchar_t));
    if (RegQueryValueExW(current_, value.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &size) !=
        ERROR_SUCCESS)
        return {};
    data.resize(wcsnlen(data.c_str(), size / sizeof(wchar_t)));
    return WideToCp936(data).value_or(std::string{});
}

void TRegistry::WriteString(const std::string& name, const std::string& value) {
    const std::wstring data = Cp936ToWide(value);
    const auto bytes = static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t));
    if (!current_ || RegSetValueExW(current_, Cp936ToWide(name).c_str(), 0, REG_SZ,
                                    reinterpret_cast<const BYTE*>(data.c_str()), bytes) != ERROR_SUCCESS)
        throw RegistryError("Failed to set data for '" + name + "'");
}

void TRegistry::WriteInteger(const std::string& name, unsigned long value) {
    const DWORD data = value;
    if (!current_ || RegSetValueExW(current_, Cp936ToWide(name).c_str(), 0, REG_DWORD,
                                    reinterpret_cast<const BYTE*>(&data), sizeof data) != ERROR_SUCCESS)
        throw RegistryError("Failed to set data for '" + name + "'");
}

}  // namespace vx::win
