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

void TRegistry::FlushKey() {
    if (current_) RegFlushKey(current_);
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

namespace {

// Opens the key for reading and hands it to `read` with the value's wide name.
template <typename Read>
bool ReadMachineValue(const std::string& keyPath, const std::string& name, Read read) {
    const std::wstring subKey = Cp936ToWide(!keyPath.empty() && keyPath[0] == '\\' ? keyPath.substr(1) : keyPath);
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, subKey.c_str(), 0, KEY_QUERY_VALUE | KEY_WOW64_32KEY, &key) != ERROR_SUCCESS)
        return false;
    const bool found = read(key, Cp936ToWide(name));
    RegCloseKey(key);
    return found;
}

}  // namespace

std::optional<std::wstring> ReadMachineText(const std::string& keyPath, const std::string& name) {
    std::wstring text;
    const bool found = ReadMachineValue(keyPath, name, [&](HKEY key, const std::wstring& value) {
        DWORD size = 0;
        if (RegGetValueW(key, nullptr, value.c_str(), RRF_RT_REG_SZ, nullptr, nullptr, &size) != ERROR_SUCCESS)
            return false;
        text.assign(size / sizeof(wchar_t) + 1, L'\0');
        size = static_cast<DWORD>(text.size() * sizeof(wchar_t));
        if (RegGetValueW(key, nullptr, value.c_str(), RRF_RT_REG_SZ, nullptr, text.data(), &size) != ERROR_SUCCESS)
            return false;
        text.resize(wcsnlen(text.c_str(), text.size()));
        return true;
    });
    if (!found) return std::nullopt;
    return text;
}

std::optional<unsigned long> ReadMachineNumber(const std::string& keyPath, const std::string& name) {
    DWORD number = 0;
    const bool found = ReadMachineValue(keyPath, name, [&](HKEY key, const std::wstring& value) {
        DWORD size = sizeof number;
        return RegGetValueW(key, nullptr, value.c_str(), RRF_RT_REG_DWORD, nullptr, &number, &size) == ERROR_SUCCESS;
    });
    if (!found) return std::nullopt;
    return number;
}

}  // namespace vx::win
