#include "uninstall/UninstallCommandLine.h"

#include "base/CommandLineWords.h"

namespace vx {

namespace {

std::wstring Apply(const std::wstring& token, UninstallSwitches& switches, bool& keepGiven) {
    if (token.size() < 2 || !IsSwitchMark(token[0])) return L"not a switch: " + token;
    const std::wstring_view name = std::wstring_view(token).substr(1);
    std::wstring error;
    if (ReadCommonSwitch(name, switches.silent, switches.help, switches.logFile, error)) return error;
    if (SameAsciiNoCase(name, L"PURGE")) switches.purge = true;
    else if (SameAsciiNoCase(name, L"KEEPSETTINGS")) keepGiven = true;
    else return L"unknown switch: " + token;
    return {};
}

}  // namespace

UninstallCommandLine ParseUninstallCommandLine(std::wstring_view line) {
    UninstallCommandLine result;
    std::size_t at = SkipProgramName(line);
    bool keepGiven = false;
    while (true) {
        while (at < line.size() && IsBlank(line[at])) ++at;
        if (at >= line.size()) break;
        std::wstring error = Apply(NextToken(line, at), result.switches, keepGiven);
        if (result.error.empty()) result.error = std::move(error);
    }
    // Both given, one would silently win: say so instead.
    if (result.error.empty() && keepGiven && result.switches.purge)
        result.error = L"/PURGE and /KEEPSETTINGS contradict each other";
    return result;
}

}  // namespace vx
