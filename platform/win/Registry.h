#pragma once
// A small registry object in the style the install steps use: a root key,
// one current key, string values. Keys under HKEY_LOCAL_MACHINE are always
// opened in the 32-bit view, where earlier 32-bit setups put theirs.
#include <windows.h>

#include <optional>
#include <stdexcept>
#include <string>

namespace vx::win {

class RegistryError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TRegistry {
public:
    explicit TRegistry(HKEY root = HKEY_CURRENT_USER) : root_(root) {}
    ~TRegistry() { CloseKey(); }
    TRegistry(const TRegistry&) = delete;
    TRegistry& operator=(const TRegistry&) = delete;

    void SetRootKey(HKEY root) {
        CloseKey();
        root_ = root;
    }
    // Opens `path` (a leading "\" means from the root) with full access,
    // creating it when asked. False when it cannot be opened.
    bool OpenKey(const std::string& path, bool canCreate);
    // Writes the current key's values to the disk before it returns
    // (RegFlushKey). Wine's server keeps the registry in memory and saves it
    // a few seconds later whatever is asked.
    void FlushKey();
    void CloseKey();

    // A missing value reads as empty; a value that is not a string throws.
    std::string ReadString(const std::string& name);
    // Sets a REG_SZ value (with its terminating zero); throws on failure.
    void WriteString(const std::string& name, const std::string& value);
    // Sets a REG_DWORD value; throws on failure.
    void WriteInteger(const std::string& name, unsigned long value);

private:
    REGSAM ViewFlags() const;
    HKEY root_;
    HKEY current_ = nullptr;
};

// One value of a key under HKEY_LOCAL_MACHINE (32-bit view), read only;
// none when the key or the value is missing or of another type.
std::optional<std::wstring> ReadMachineText(const std::string& keyPath, const std::string& name);
std::optional<unsigned long> ReadMachineNumber(const std::string& keyPath, const std::string& name);

}  // namespace vx::win
