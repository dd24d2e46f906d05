// Which files below the install folder a run writes: the /LOG= file must
// not be one of them.
#include "engine/InstallTargets.h"

#include <gtest/gtest.h>

namespace vx {
namespace {

TEST(InstallTargets, EntriesTheirFoldersAndTheInstallLog) {
    std::vector<ManifestEntry> entries;
    for (const char* name : {"VazErevor.exe", "data\\maps\\one.map"}) entries.push_back({name, 0, 0, 1});
    const std::pair<const char*, bool> cases[] = {
        {"Install.log", true},
        {"INSTALL.LOG", true},
        {"vazerevor.exe", true},
        {"Data\\Maps\\one.map", true},
        {"data", true},             // a folder the run needs
        {"data\\maps", true},
        {"VazErevor.exe\\x.log", true},  // below a file the run writes
        {"setup.log", false},
        {"data\\setup.log", false},   // beside the entries, not one of them
        {"Install.log.txt", false},
    };
    for (const auto& [relative, written] : cases) EXPECT_EQ(InstallWrites(entries, relative), written) << relative;
}

}  // namespace
}  // namespace vx
