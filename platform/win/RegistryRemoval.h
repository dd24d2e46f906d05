#pragma once
// Removing registry keys and values under HKEY_LOCAL_MACHINE, in the 32-bit
// view where the setup program writes them.
#include <string>

namespace vx::win {

// Deletes the key with everything below it; true when it is gone afterwards.
bool DeleteMachineKeyTree(const std::string& path);
// Deletes one value of a key; true when it is gone afterwards.
bool DeleteMachineValue(const std::string& keyPath, const std::string& name);

}  // namespace vx::win
