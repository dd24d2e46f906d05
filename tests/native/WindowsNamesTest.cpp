// The package reader and the package writer judge names by the shared table
// (the builder's end-to-end half is in builder/BuildNamesTest.cpp).
#include "engine/package/WindowsNames.h"

#include <gtest/gtest.h>

#include "WindowsNameCases.h"
#include "base/PackageError.h"
#include "engine/package/Manifest.h"
#include "engine/package/PackageWriter.h"
#include "platform/TextCp936.h"

namespace vx::test {
namespace {

std::vector<std::string> Cp936Names(const WindowsNameCase& c) {
    std::vector<std::string> names;
    for (const auto& name : c.names) names.push_back(Utf8ToCp936(name).value());
    return names;
}

class WindowsNameVerdict : public ::testing::TestWithParam<WindowsNameCase> {};

TEST_P(WindowsNameVerdict, ReaderTreatsThemAsAnUnsafePackage) {
    std::string manifest;
    for (const auto& name : Cp936Names(GetParam())) manifest += name + "|d|0|1098155752\r\n";
    if (GetParam().accepted) {
        EXPECT_NO_THROW(ParseManifest(manifest, 0));
        return;
    }
    try {
        ParseManifest(manifest, 0);
        ADD_FAILURE() << "accepted";
    } catch (const PackageError& error) {
        EXPECT_EQ(error.Fault(), PackageFault::UnsafeName) << error.what();
    }
}

TEST_P(WindowsNameVerdict, WriterRefusesThem) {
    std::vector<PackageInput> files;
    for (const auto& name : Cp936Names(GetParam())) {
        PackageInput input;
        input.name = name;
        input.dir = "src";
        input.stamp = 1098155752;
        input.content = std::string{};
        files.push_back(input);
    }
    if (GetParam().accepted) EXPECT_NO_THROW(ValidatePackage(files, {}));
    else EXPECT_THROW(ValidatePackage(files, {}), PackageRefused);
}

INSTANTIATE_TEST_SUITE_P(Table, WindowsNameVerdict, ::testing::ValuesIn(WindowsNameCases()),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(WindowsUpcase, FoldsAsWindowsFileSystemsDo) {
    const std::pair<char16_t, char16_t> cases[] = {
        {u'a', u'A'},          {u'Z', u'Z'},          {u'1', u'1'},
        {u'\uFF41', u'\uFF21'},  // full-width a
        {u'\u00E9', u'\u00C9'},  // e acute
        {u'\u00FF', u'\u0178'},  // y diaeresis
        {u'\u03C3', u'\u03A3'},  // sigma
        {u'\u0436', u'\u0416'},  // zhe
        {u'\u2170', u'\u2160'},  // small roman numeral one
        {u'\u0131', u'\u0131'},  // dotless i stays apart from I
        {u'\u017F', u'\u017F'},  // long s stays apart from S
        {u'\u00DF', u'\u00DF'},  // sharp s has no one-unit capital
        {u'\u00B9', u'\u00B9'},  // superscript one
        {u'\u7646', u'\u7646'},  // a Chinese character
        {char16_t(0xD83D), char16_t(0xD83D)},  // half of a surrogate pair
    };
    for (const auto& [unit, upper] : cases) EXPECT_EQ(WindowsUpcase(unit), upper) << std::hex << unsigned(unit);
}

TEST(WindowsNameKey, ComparesTheWideNameNotTheBytes) {
    EXPECT_TRUE(SameWindowsName("Config.INI", "config.ini"));
    EXPECT_TRUE(SameWindowsName("\xA3\xC1", "\xA3\xE1"));   // full-width A and a
    EXPECT_FALSE(SameWindowsName("\xB0\x41", "\xB0\x61"));  // two Chinese characters
    EXPECT_FALSE(SameWindowsName("config.ini", "config.ini."));
}

}  // namespace
}  // namespace vx::test
