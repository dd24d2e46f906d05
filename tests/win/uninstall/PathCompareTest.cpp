// What the uninstaller counts as its own (a link's target, a running
// program): a path inside the install folder, compared as Windows compares
// paths.
#include <gtest/gtest.h>

#include "platform/win/PathCompare.h"

using vx::win::IsInsideFolder;
using vx::win::SamePath;

TEST(PathCompare, InsideTheInstallFolderAsWindowsComparesPaths) {
    const std::wstring folder = L"C:\\New Parent\\Deeper\\ZORozizir";
    const std::wstring deep = folder + L"\\" + std::wstring(120, L'a') + L"\\" + std::wstring(120, L'b') + L"\\" +
                              std::wstring(120, L'c') + L".exe";
    const struct {
        std::wstring path;
        bool inside;
    } cases[] = {
        {folder + L"\\VazErevor.exe", true},
        {L"c:\\new parent\\DEEPER\\zorozizir\\VazErevor.exe", true},
        {L"C:/New Parent/Deeper/ZORozizir/data/a.dat", true},
        {L"C:\\New Parent\\Deeper\\Other\\..\\ZORozizir\\VazErevor.exe", true},
        {L"\\\\?\\C:\\New Parent\\Deeper\\ZORozizir\\VazErevor.exe", true},
        {deep, true},
        {folder, false},
        {folder + L"\\", false},
        {L"C:\\New Parent\\Deeper\\ZORozizir2\\VazErevor.exe", false},
        {folder + L"\\..\\VazErevor.exe", false},
        {L"D:\\New Parent\\Deeper\\ZORozizir\\VazErevor.exe", false},
        {L"\\\\server\\share\\ZORozizir\\VazErevor.exe", false},
        {L"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.path));
        EXPECT_EQ(IsInsideFolder(c.path, folder), c.inside);
        EXPECT_EQ(IsInsideFolder(c.path, folder + L"\\"), c.inside) << "the folder with its trailing separator";
    }
    EXPECT_TRUE(SamePath(L"c:\\new parent\\deeper\\zorozizir\\", folder));
    EXPECT_TRUE(SamePath(L"C:/New Parent/Deeper/./ZORozizir", folder));
    EXPECT_FALSE(SamePath(L"C:\\New Parent\\Deeper", folder));
    EXPECT_FALSE(SamePath(L"", folder));
}
