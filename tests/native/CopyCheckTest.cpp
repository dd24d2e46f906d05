// Whether an installed copy is whole: presence, size and time stamp of every
// file of the package, settings files aside.
#include "engine/CopyCheck.h"

#include <gtest/gtest.h>

#include <map>

using namespace vx;

namespace {

constexpr std::uint32_t kStamp = 1098155752;  // 2012-11-20 16:55:16
constexpr std::uint32_t kHour = 1 << 11;      // one hour in the time word

std::vector<ManifestEntry> Entries() {
    return {{"VazErevor.exe", 40, 0, kStamp}, {"data\\a.pak", 12, 40, kStamp}, {"config.ini", 7, 52, kStamp},
            {"LOGIN.INI", 3, 59, kStamp},     {"empty.dat", 0, 62, kStamp}};
}

}  // namespace

TEST(CopyCheck, NamesEachFileThatIsNotAsInstalled) {
    struct Case {
        const char* label;
        std::map<std::string, InstalledFile> disk;  // besides the untouched files
        std::vector<std::string> erased;
        std::vector<std::pair<std::string, std::string>> found;
    };
    const Case cases[] = {
        {"whole", {}, {}, {}},
        {"missing", {}, {"data\\a.pak", "empty.dat"}, {{"data\\a.pak", "missing"}, {"empty.dat", "missing"}}},
        {"truncated", {{"data\\a.pak", {5, kStamp}}}, {}, {{"data\\a.pak", "5 bytes, installed with 12"}}},
        {"same size, written again", {{"VazErevor.exe", {40, kStamp + 1}}}, {},
         {{"VazErevor.exe", "changed 2012-11-20 16:55:18, installed with 2012-11-20 16:55:16"}}},
        {"a day later", {{"VazErevor.exe", {40, kStamp + (1u << 16)}}}, {},
         {{"VazErevor.exe", "changed 2012-11-21 16:55:16, installed with 2012-11-20 16:55:16"}}},
        {"daylight-saving time switched since", {{"VazErevor.exe", {40, kStamp + kHour}}, {"data\\a.pak", {12, kStamp - kHour}}},
         {}, {}},
        {"two hours off", {{"VazErevor.exe", {40, kStamp + 2 * kHour}}}, {},
         {{"VazErevor.exe", "changed 2012-11-20 18:55:16, installed with 2012-11-20 16:55:16"}}},
        {"settings files are the player's", {{"config.ini", {900, kStamp + 5}}}, {"LOGIN.INI"}, {}},
    };
    for (const Case& c : cases) {
        std::map<std::string, InstalledFile> disk;
        for (const auto& entry : Entries()) disk[entry.name] = {entry.size, *entry.stamp};
        for (const auto& [name, file] : c.disk) disk[name] = file;
        for (const auto& name : c.erased) disk.erase(name);
        const auto found = FilesNotAsInstalled(Entries(), [&](const std::string& name) -> std::optional<InstalledFile> {
            const auto it = disk.find(name);
            if (it == disk.end()) return std::nullopt;
            return it->second;
        });
        std::vector<std::pair<std::string, std::string>> said;
        for (const auto& file : found) said.emplace_back(file.name, file.why);
        EXPECT_EQ(said, c.found) << c.label;
    }
}
