#include "uninstall/FinishingCommand.h"

#include "base/CommandLineWords.h"

namespace vx {

std::optional<std::wstring> FinishingCommand(const std::wstring& systemFolder, const std::wstring& uninstaller,
                                             const std::vector<std::wstring>& levels, const std::wstring& uninstallKey) {
    std::vector<std::wstring> paths = levels;
    paths.push_back(uninstaller);
    paths.push_back(systemFolder);
    for (const std::wstring& path : paths)
        if (path.find(L'%') != std::wstring::npos) return std::nullopt;
    // "&&" binds tighter than "&": the folder removals stop at the first
    // that fails, the rest runs either way. No parentheses: Wine's command
    // processor fails "rd" inside a block. "rd" without /s removes an empty
    // folder only, and a link as a link.
    std::wstring command = CommandLineQuoted(systemFolder + L"\\cmd.exe") + L" /d /q /v:off /c del /f /q " + CommandLineQuoted(uninstaller);
    for (std::size_t i = 0; i < levels.size(); ++i) command += (i == 0 ? L" & rd " : L" && rd ") + CommandLineQuoted(levels[i]);
    std::wstring key = uninstallKey;
    while (!key.empty() && key.front() == L'\\') key.erase(key.begin());
    command += L" & if not exist " + CommandLineQuoted(uninstaller) + L" " + CommandLineQuoted(systemFolder + L"\\reg.exe") +
               L" delete " + CommandLineQuoted(L"HKLM\\" + key) + L" /f /reg:32";
    return command;
}

}  // namespace vx
