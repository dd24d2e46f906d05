#pragma once
// Sets of entry names and whether Windows can hold them: one table for the
// builder (which must refuse them, naming each culprit) and the package
// reader (which must treat them as an unsafe package). Names are UTF-8 here,
// "\" separated; the tests convert them to the package's code page 936.
#include <ostream>
#include <string>
#include <vector>

namespace vx::test {

struct WindowsNameCase {
    const char* label;
    std::vector<std::string> names;
    bool accepted;
    std::vector<std::string> culprits;  // each must appear in the builder's refusal
    bool onLinuxToo = true;             // a Linux folder can hold these names
};

inline void PrintTo(const WindowsNameCase& value, std::ostream* out) { *out << value.label; }

inline std::string Repeated(const std::string& part, int times, const std::string& last) {
    std::string name;
    for (int i = 0; i < times; ++i) name += part + "\\";
    return name + last;
}

inline const std::vector<WindowsNameCase>& WindowsNameCases() {
    static const std::vector<WindowsNameCase> cases = {
        {"plainNames", {"VazErevor.exe", "data\\maps\\one.map", ".hidden", "a..b\\c"}, true, {}},
        {"namesLikeDevicesButNotDevices",
         {"console.txt", "com10.txt", "lpt.txt", "nul_.txt", "auxiliary", "COM\\1.txt", "xcon"}, true, {}},
        {"deviceName", {"ok.txt", "nul"}, false, {"nul"}},
        {"deviceWithExtension", {"aux.txt"}, false, {"aux.txt"}},
        {"deviceWithTwoExtensions", {"con.tar.gz"}, false, {"con.tar.gz"}},
        {"deviceAnyCase", {"Com1.log", "pRn"}, false, {"Com1.log", "pRn"}},
        {"deviceBeforeBlanks", {"lpt9 .txt"}, false, {"lpt9 .txt"}},
        {"deviceAsFolder", {"LPT1\\readme.txt"}, false, {"LPT1\\readme.txt"}},
        {"trailingDot", {"config.ini."}, false, {"config.ini."}},
        {"trailingBlank", {"LOGIN.INI "}, false, {"LOGIN.INI "}},
        {"trailingDotOfAFolder", {"data.\\a.txt"}, false, {"data.\\a.txt"}},
        {"everyRefusalAtOnce", {"nul", "readme.txt.", "sub\\aux.dat"}, false, {"nul", "readme.txt.", "sub\\aux.dat"}},
        {"asciiLetterCase", {"Read.me", "READ.ME"}, false, {"Read.me", "READ.ME"}},
        {"fullWidthLetterCase", {"Ａ.txt", "ａ.txt"}, false, {"Ａ.txt", "ａ.txt"}},
        {"greekLetterCase", {"Σ.txt", "σ.txt"}, false, {"Σ.txt"}},
        {"cyrillicLetterCase", {"дата\\Ж.txt", "ДАТА\\ж.txt"}, false, {"ж.txt"}},
        {"romanNumeralCase", {"Ⅰ.txt", "ⅰ.txt"}, false, {"Ⅰ.txt"}},
        // Second bytes 0x41 and 0x61: two characters, not two letter cases.
        {"doubleByteNamesAreNotLetters", {"癆.txt", "癮.txt"}, true, {}},
        {"fileAndFolderOfOneName", {"data", "Data\\x.txt"}, false, {"data", "Data\\x.txt"}},
        {"folderAndLaterFile", {"Maps\\a.map", "maps"}, false, {"maps"}},
        // Folders that differ in case are one folder on Windows: both files land.
        {"foldersMerge", {"Data\\a.txt", "data\\b.txt"}, true, {}},
        {"deepestAllowed", {Repeated("d", 63, "f.txt")}, true, {}},
        {"tooDeep", {Repeated("d", 64, "f.txt")}, false, {"levels deep"}},
        {"longestPart", {std::string(255, 'n')}, true, {}},
        {"partTooLong", {std::string(256, 'n')}, false, {}, false},
        // A short name can stand for another file's long name in its folder.
        {"shortNameForm", {"a\\x~1"}, false, {"a\\x~1"}},
        {"shortNameFormsAnyCase",
         {"PROGRA~1.TXT", "data~12\\f.txt", "~1", "AB12C~9.d"}, false, {"PROGRA~1.TXT", "data~12\\f.txt", "~1", "AB12C~9.d"}},
        {"tildeNamesThatAreNoShortNames",
         {"~VEvored.staging", "a~b.txt", "notes~1.text", "longbasename~1.txt", "x~.txt", "~1a", "a~1.b.c", "a.b~1"}, true, {}},
        {"controlCharacter", {"a\tb.txt"}, false, {"a\tb.txt"}},
        {"wildcard", {"a*b.txt"}, false, {"a*b.txt"}},
    };
    return cases;
}

}  // namespace vx::test
