#include "platform/win/RegistryRemoval.h"

#include <windows.h>

#include "platform/TextCp936.h"

namespace vx::win {

namespace {
constexpr REGSAM kView = KEY_WOW64_32KEY;

std::wstring KeyName(const std::string& path) {
    std::wstring wide = Cp936ToWide(path);
    while (!wide.empty() && wide.front() == L'\\') wide.erase(wide.begin());
    return wide;
}

bool Gone(LSTATUS status) { return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND; }
}  // namespace

bool DeleteMachineKeyTree(const std::string& path) {
    const std::wstring name = KeyName(path);
    HKEY key = nullptr;
    LSTATUS status = RegOpenKeyExW(HKEY_LOCAL_MACHINE, name.c_str(), 0, KEY_ALL_ACCESS | kView, &key);
    if (status != ERROR_SUCCESS) return status == ERROR_FILE_NOT_FOUND;
    status = RegDeleteTreeW(key, nullptr);
    RegCloseKey(key);
    if (status != ERROR_SUCCESS) return false;
    return Gone(RegDeleteKeyExW(HKEY_LOCAL_MACHINE, name.c_str(), kView, 0));
}

bool DeleteMachineValue(const std::string& keyPath, const std::string& name) {
    HKEY key = nullptr;
    const LSTATUS status = RegOpenKeyExW(HKEY_LOCAL_MACHINE, KeyName(keyPath).c_str(), 0, KEY_SET_VALUE | kView, &key);
    if (status != ERROR_SUCCESS) return status == ERROR_FILE_NOT_FOUND;
    const bool gone = Gone(RegDeleteValueW(key, Cp936ToWide(name).c_str()));
    RegCloseKey(key);
    return gone;
}

namespace {
bool WriteFlushed(const std::string& keyPath, const std::string& name, DWORD type, const void* data, DWORD size) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, KeyName(keyPath).c_str(), 0, KEY_SET_VALUE | kView, &key) != ERROR_SUCCESS)
        return false;
    const bool written = RegSetValueExW(key, Cp936ToWide(name).c_str(), 0, type, static_cast<const BYTE*>(data), size) ==
                             ERROR_SUCCESS &&
                         RegFlushKey(key) == ERROR_SUCCESS;
    RegCloseKey(key);
    return written;
}
}  // namespace

bool WriteMachineNumberFlushed(const std::string& keyPath, const std::string& name, unsigned long value) {
    const DWORD number = value;
    return WriteFlushed(keyPath, name, REG_DWORD, &number, sizeof number);
}

bool WriteMachineTextFlushed(const std::string& keyPath, const std::string& name, const std::wstring& value) {
    return WriteFlushed(keyPath, name, REG_SZ, value.c_str(), static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
}

}  // namespace vx::win
