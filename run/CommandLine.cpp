#include "run/CommandLine.h"

#include "base/CommandLineWords.h"

namespace vx {

namespace {

std::size_t SkipBlanks(std::wstring_view line, std::size_t at) {
    while (at < line.size() && IsBlank(line[at])) ++at;
    return at;
}

// A /D= switch at `at`, bare or inside an opening quote ("/D=...").
bool IsFolderSwitch(std::wstring_view rest) {
    if (!rest.empty() && rest[0] == L'"') rest.remove_prefix(1);
    return rest.size() >= 3 && IsSwitchMark(rest[0]) && StartsWithNoCase(rest.substr(1), L"D=");
}

// The folder of a /D= switch at the start of `rest`; `used` is set to the
// characters it takes. A quoted folder ("/D=..." or /D="...") ends at its
// closing quote, and what follows is read as further switches; an unquoted
// one takes the rest of the line, blanks included, without trailing blanks.
std::wstring FolderValue(std::wstring_view rest, std::size_t& used) {
    std::size_t at = 0;
    bool quoted = rest[0] == L'"';
    at += quoted ? 4 : 3;  // past ["]/D=
    if (!quoted && at < rest.size() && rest[at] == L'"') {
        quoted = true;
        ++at;
    }
    if (quoted) {
        const std::size_t close = rest.find(L'"', at);
        used = close == std::wstring_view::npos ? rest.size() : close + 1;
        return std::wstring(rest.substr(at, (close == std::wstring_view::npos ? rest.size() : close) - at));
    }
    used = rest.size();
    std::wstring_view folder = rest.substr(at);
    while (!folder.empty() && IsBlank(folder.back())) folder.remove_suffix(1);
    return std::wstring(folder);
}

std::wstring ApplySwitch(const std::wstring& token, SetupSwitches& switches) {
    if (token.size() < 2 || !IsSwitchMark(token[0])) return L"not a switch: " + token;
    std::wstring error;
    if (!ReadCommonSwitch(std::wstring_view(token).substr(1), switches.silent, switches.help, switches.logFile, error))
        return L"unknown switch: " + token;
    return error;
}

}  // namespace

CommandLineResult ParseCommandLine(std::wstring_view line) {
    CommandLineResult result;
    std::size_t at = SkipProgramName(line);
    while ((at = SkipBlanks(line, at)) < line.size()) {
        const std::wstring_view rest = line.substr(at);
        if (IsFolderSwitch(rest)) {
            std::size_t used = 0;
            std::wstring folder = FolderValue(rest, used);
            if (folder.empty()) {
                if (result.error.empty()) result.error = L"/D= needs a folder";
            } else {
                result.switches.folder = std::move(folder);
            }
            at += used;
            // Only blanks or further switches may follow a closing quote.
            if (at < line.size() && !IsBlank(line[at]) && result.error.empty())
                result.error = L"the /D= folder's closing quote must end the switch";
            continue;
        }
        // The first fault is reported; the rest is still read so that /S and
        // /LOG= are known when the fault is told.
        const std::wstring token = NextToken(line, at);
        std::wstring error = ApplySwitch(token, result.switches);
        if (result.error.empty()) result.error = std::move(error);
    }
    return result;
}

}  // namespace vx
