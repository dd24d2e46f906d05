#include "uninstall/UninstallCommandLine.h"

#include "base/CommandLineWords.h"

namespace vx {

namespace {

std::wstring Apply(const std::wstring& token, UninstallSwitches& switches, bool& keepGiven) {
    if (token.size() < 2 || (token[0] != L'/' && token[0] != L'-')) return L"not a switch: " + token;
    const std::wstring_view name = std::wstring_view(token).substr(1);
    const auto value = [&](std::wstring_view prefix) { return std::wstring(name.substr(prefix.size())); };
    if (SameAsciiNoCase(name, L"S")) switches.silent = true;
    else if (name == L"?") switches.help = true;
    else if (SameAsciiNoCase(name, L"PURGE")) switches.purge = true;
    else if (SameAsciiNoCase(name, L"KEEPSETTINGS")) keepGiven = true;
    else if (StartsWithNoCase(name, L"LOG=")) {
        if (name.size() == 4) return L"/LOG= needs a file name";
        switches.logFile = value(L"LOG=");
    } else if (StartsWithNoCase(name, L"_FOLDER=") && name.size() > 8) {
        switches.installFolder = value(L"_FOLDER=");
    } else if (StartsWithNoCase(name, L"_WAITER=") && name.size() > 8) {
        const std::wstring id = value(L"_WAITER=");
        if (id.find_first_not_of(L"0123456789") != std::wstring::npos || id.size() > 9)
            return L"bad switch: " + token;
        switches.waitingProcess = std::stoul(id);
    } else {
        return L"unknown switch: " + token;
    }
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

std::wstring CommandLineForCopy(const UninstallSwitches& switches, const std::wstring& installFolder,
                                unsigned long waitingProcess) {
    std::wstring line;
    if (switches.silent) line += L"/S ";
    line += switches.purge ? L"/PURGE " : L"/KEEPSETTINGS ";
    if (switches.logFile) line += CommandLineQuoted(L"/LOG=" + *switches.logFile) + L" ";
    line += CommandLineQuoted(L"/_FOLDER=" + installFolder) + L" /_WAITER=" + std::to_wstring(waitingProcess);
    return line;
}

}  // namespace vx
