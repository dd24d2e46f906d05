#pragma once
// Removing registry keys and values under HKEY_LOCAL_MACHINE, in the 32-bit
// view where the setup program writes them, and the few values an uninstall
// writes into a key it is about to remove.
#include <string>

namespace vx::win {

// Deletes the key with everything below it; true when it is gone afterwards.
bool DeleteMachineKeyTree(const std::string& path);
// Deletes one value of a key; true when it is gone afterwards.
bool DeleteMachineValue(const std::string& keyPath, const std::string& name);

// Sets one value of an existing key (never creates the key) and flushes the
// key to the disk before returning; true when both worked.
bool WriteMachineNumberFlushed(const std::string& keyPath, const std::string& name, unsigned long value);
bool WriteMachineTextFlushed(const std::string& keyPath, const std::string& name, const std::wstring& value);

}  // namespace vx::win
