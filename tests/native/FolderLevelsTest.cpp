// The folder levels an install creates: counted from the install folder
// upwards, never a root, never lowered by a later install into the same
// folder.
#include <gtest/gtest.h>

#include <set>

#include "base/FolderLevels.h"

using namespace vx;

TEST(FolderLevels, ParentOfEachKindOfPath) {
    const struct {
        const wchar_t* folder;
        std::optional<std::wstring> parent;
    } cases[] = {
        {L"C:\\Games\\ZORozizir", L"C:\\Games"},
        {L"C:\\Games\\ZORozizir\\", L"C:\\Games"},
        {L"C:\\Games", L"C:\\"},
        {L"C:\\", std::nullopt},
        {L"C:", std::nullopt},
        {L"\\\\server\\share\\Games", L"\\\\server\\share\\"},
        {L"\\\\server\\share", std::nullopt},
        {L"\\\\?\\C:\\Games\\ZORozizir", L"\\\\?\\C:\\Games"},
        {L"\\\\?\\C:\\Games", L"\\\\?\\C:\\"},
        {L"\\\\?\\UNC\\server\\share\\Games", L"\\\\?\\UNC\\server\\share\\"},
        {L"\\\\?\\UNC\\server\\share", std::nullopt},
        {L"Games\\ZORozizir", std::nullopt},  // not a full path: nothing to walk
        {L"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.folder)));
        EXPECT_EQ(ParentFolder(c.folder), c.parent);
    }
}

TEST(FolderLevels, CountsTheMissingLevelsFromTheInstallFolderUp) {
    const struct {
        const char* what;
        const wchar_t* folder;
        std::set<std::wstring> existing;
        unsigned missing;
    } cases[] = {
        {"folder there already", L"C:\\Games\\ZORozizir", {L"C:\\", L"C:\\Games", L"C:\\Games\\ZORozizir"}, 0},
        {"only the product folder new", L"C:\\Games\\ZORozizir", {L"C:\\", L"C:\\Games"}, 1},
        {"two new parents", L"C:\\New Parent\\Deeper\\ZORozizir\\", {L"C:\\"}, 3},
        {"a drive's root is never counted", L"D:\\ZORozizir", {}, 1},
        {"a share's root is never counted", L"\\\\server\\share\\a\\ZORozizir", {}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::wstring> asked;
        const unsigned missing = MissingFolderLevels(c.folder, [&](const std::wstring& folder) {
            asked.push_back(folder);
            return c.existing.count(folder) > 0;
        });
        EXPECT_EQ(missing, c.missing);
        for (const std::wstring& folder : asked) EXPECT_TRUE(ParentFolder(folder)) << "a root was asked about";
    }
}

TEST(FolderLevels, ALaterInstallIntoTheSameFolderNeverLowersTheRecord) {
    const struct {
        const char* what;
        unsigned made;
        std::optional<unsigned> earlier;
        bool sameFolder;
        unsigned recorded;
    } cases[] = {
        {"first install", 3, std::nullopt, false, 3},
        {"update over the same folder", 0, 3, true, 3},
        {"same folder, removed by hand and made again", 2, 1, true, 2},
        {"another folder: its own count", 0, 3, false, 0},
        {"another folder made", 1, 3, false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(RecordedFolderLevels(c.made, c.earlier, c.sameFolder), c.recorded);
    }
}
