#include "platform/win/Shell.h"

#include <shellapi.h>

#include "platform/TextCp936.h"

namespace vx::win {

void ShellExecuteCp936(HWND owner, const std::string& verb, const std::string& file,
                       const std::optional<std::string>& parameters, const std::optional<std::string>& directory,
                       int showCommand) {
    const std::wstring wideVerb = Cp936ToWide(verb), wideFile = Cp936ToWide(file);
    const std::wstring wideParameters = parameters ? Cp936ToWide(*parameters) : L"";
    const std::wstring wideDirectory = directory ? Cp936ToWide(*directory) : L"";
    ShellExecuteW(owner, wideVerb.c_str(), wideFile.c_str(), parameters ? wideParameters.c_str() : nullptr,
                  directory ? wideDirectory.c_str() : nullptr, showCommand);
}

void OutputDebugCp936(const std::string& text) { OutputDebugStringW(Cp936ToWide(text).c_str()); }

}  // namespace vx::win
