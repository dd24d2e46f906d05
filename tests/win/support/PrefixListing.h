#pragma once
// The prefix's files and registry as lists, to show that a run left nothing
// behind by comparing them before and after, not by checking expected names.
#include <cstdint>
#include <map>
#include <set>
#include <string>

namespace vx::test {

struct PrefixListing {
    // Every file and folder of drive C: with each file's size; but Wine's
    // menu files and the stand-in programs' launch log.
    std::map<std::wstring, std::uintmax_t> files;
    // Every key and value (with its data) where an install writes:
    // HKLM\SOFTWARE in both views, HKCU\Software (but Wine's own).
    std::set<std::wstring> registry;
};

// Without `systemFolder`, C:\windows is left out of the files, where neither
// program writes: the listing then takes a fraction of the time, for a table
// of many runs.
PrefixListing ListPrefix(bool systemFolder = true);
std::map<std::wstring, std::uintmax_t> ListPrefixFiles(bool systemFolder = true);
std::set<std::wstring> ListPrefixRegistry();

// One line per path or key that is in one listing and not the other, or
// whose size differs; empty when they are the same.
std::wstring DifferencesBetween(const PrefixListing& before, const PrefixListing& after);

}  // namespace vx::test
