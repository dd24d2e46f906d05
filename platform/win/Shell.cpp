#include "platform/win/Shell.h"

#include <shellapi.h>
#include <shlobj.h>

#include "platform/TextCp936.h"
#include "platform/win/Handles.h"
#include "platform/win/LongPath.h"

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

struct ShellLinkFile::Interfaces {
    ComPtr<IUnknown> object;
    ComPtr<IShellLinkW> link;
    ComPtr<IPersistFile> file;
};

ShellLinkFile::ShellLinkFile(const std::string& target, const std::string& workingDirectory)
    : interfaces_(new Interfaces) {
    auto& in = *interfaces_;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER, IID_IUnknown,
                                in.object.put_void())) ||
        FAILED(in.object->QueryInterface(IID_IShellLinkW, in.link.put_void())) ||
        FAILED(in.object->QueryInterface(IID_IPersistFile, in.file.put_void()))) {
        delete interfaces_;
        throw std::runtime_error("Interface not supported");
    }
    // A target the link cannot hold (past its 260 characters) makes no link.
    const std::wstring wideTarget = Cp936ToWide(target);
    targetSet_ = wideTarget.size() < MAX_PATH && SUCCEEDED(in.link->SetPath(wideTarget.c_str()));
    in.link->SetWorkingDirectory(Cp936ToWide(workingDirectory).c_str());
}

ShellLinkFile::~ShellLinkFile() { delete interfaces_; }

bool ShellLinkFile::Save(const std::string& linkPath) {
    return targetSet_ && SUCCEEDED(interfaces_->file->Save(Cp936ToWide(linkPath).c_str(), FALSE));
}

std::optional<std::string> SpecialFolderPath(int csidl) {
    CoTaskMem<ITEMIDLIST> items;
    if (FAILED(SHGetSpecialFolderLocation(nullptr, csidl, items.put())) || !items.get()) return std::nullopt;
    wchar_t path[MAX_PATH] = {};
    if (!SHGetPathFromIDListW(items.get(), path) || path[0] == L'\0') return std::nullopt;
    return WideToCp936(path);
}

unsigned WindowsMajorVersion() {
    OSVERSIONINFOW info{};
    info.dwOSVersionInfoSize = sizeof info;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    if (!GetVersionExW(&info)) return 0;
#pragma GCC diagnostic pop
    return info.dwMajorVersion;
}

bool DeleteFileCp936(const std::string& path) { return DeleteFileW(ExtendedPath936(path).c_str()) != 0; }

}  // namespace vx::win
