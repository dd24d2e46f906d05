#include "run/CommandLine.h"

#include <gtest/gtest.h>

using vx::ParseCommandLine;

namespace {

const std::optional<std::wstring> none;

struct Case {
    std::wstring line;
    bool silent = false;
    bool help = false;
    std::optional<std::wstring> folder;
    std::optional<std::wstring> logFile;
};

}  // namespace

TEST(CommandLine, SwitchesAndTheirValues) {
    const Case cases[] = {
        {L"Setup.exe", false, false, none, none},
        {L"\"C:\\My Downloads\\Setup.exe\"   ", false, false, none, none},
        {L"\"C:\\My Downloads\\Setup.exe\" /S", true, false, none, none},
        {L"Setup.exe -s", true, false, none, none},
        {L"Setup.exe /?", false, true, none, none},
        {L"Setup.exe /S /D=D:\\My Games", true, false, L"D:\\My Games", none},
        {L"Setup.exe /s /d=D:\\My Games  ", true, false, L"D:\\My Games", none},  // trailing blanks dropped
        {L"Setup.exe /S /D=\"D:\\My Games\"", true, false, L"D:\\My Games", none},
        {L"Setup.exe /S \"/D=D:\\My Games\"", true, false, L"D:\\My Games", none},
        // /D= takes the rest of the line, switches included, as it would a blank.
        {L"Setup.exe /D=C:\\a /S", false, false, L"C:\\a /S", none},
        {L"Setup.exe /LOG=C:\\logs\\setup.log /S", true, false, none, L"C:\\logs\\setup.log"},
        {L"Setup.exe -log=\"C:\\my logs\\a.log\" /D=E:\\", false, false, L"E:\\", L"C:\\my logs\\a.log"},
        {L"Setup.exe \"/LOG=C:\\my logs\\a.log\"", false, false, none, L"C:\\my logs\\a.log"},
        {L"Setup.exe\t/S\t/LOG=x.log", true, false, none, L"x.log"},
        {L"Setup.exe /D=安装 目录", false, false, L"安装 目录", none},
        // A closing quote ends the folder: what follows is read.
        {L"Setup.exe /S /D=\"C:\\My Games\" /LOG=C:\\a.log", true, false, L"C:\\My Games", L"C:\\a.log"},
        {L"Setup.exe \"/D=C:\\My Games\"\t/S", true, false, L"C:\\My Games", none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.line));
        const auto result = ParseCommandLine(c.line);
        ASSERT_TRUE(result.Good()) << testing::PrintToString(result.error);
        EXPECT_EQ(result.switches.silent, c.silent);
        EXPECT_EQ(result.switches.help, c.help);
        EXPECT_EQ(result.switches.folder, c.folder);
        EXPECT_EQ(result.switches.logFile, c.logFile);
    }
}

TEST(CommandLine, RefusesWhatItDoesNotKnow) {
    const wchar_t* lines[] = {
        L"Setup.exe /X",
        L"Setup.exe /SILENT",
        L"Setup.exe /DIR=C:\\Games",  // another installer's switch
        L"Setup.exe /S C:\\Games",    // not a switch
        L"Setup.exe /D=",
        L"Setup.exe /D=\"\"",
        L"Setup.exe /LOG=",
        L"Setup.exe /",
        L"Setup.exe /S /X /D=C:\\Games",
        L"Setup.exe /D=\"C:\\Games\"x",
        L"Setup.exe /D=\"C:\\Games\" /X",
    };
    for (const wchar_t* line : lines) EXPECT_FALSE(ParseCommandLine(line).Good()) << testing::PrintToString(line);
}

TEST(CommandLine, AFaultStillLeavesTheOtherSwitchesKnown) {
    // A silent run must not show a box about its own command line.
    const auto result = ParseCommandLine(L"Setup.exe /X /S /LOG=C:\\a.log");
    EXPECT_FALSE(result.Good());
    EXPECT_NE(result.error.find(L"/X"), std::wstring::npos);
    EXPECT_TRUE(result.switches.silent);
    EXPECT_EQ(result.switches.logFile, L"C:\\a.log");
}
