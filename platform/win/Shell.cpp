#include "platform/win/Shell.h"

#include <shellapi.h>
#include <shlobj.h>

#include "platform/TextCp936.h"
#include "platform/win/DurableFiles.h"
#include "platform/win/Handles.h"
#include "platform/win/LongPath.h"

namespace vx::win {

DWORD ShellExecuteWide(HWND owner, const std::wstring& verb, const std::wstring& file,
                       const std::optional<std::wstring>& parameters, const std::optional<std::wstring>& directory,
                       int showCommand) {
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    // No error box from the shell; the request is finished before the call
    // returns, so the setup may end right after it.
    info.fMask = SEE_MASK_FLAG_NO_UI | SEE_MASK_NOASYNC;
    info.hwnd = owner;
    info.lpVerb = verb.c_str();
    info.lpFile = file.c_str();
    info.lpParameters = parameters ? parameters->c_str() : nullptr;
    info.lpDirectory = directory ? directory->c_str() : nullptr;
    info.nShow = showCommand;
    if (ShellExecuteExW(&info)) return 0;
    const DWORD error = GetLastError();
    return error != 0 ? error : ERROR_FILE_NOT_FOUND;
}

DWORD ShellExecuteCp936(HWND owner, const std::string& verb, const std::string& file,
                        const std::optional<std::string>& parameters, const std::optional<std::string>& directory,
                        int showCommand) {
    return ShellExecuteWide(owner, Cp936ToWide(verb), Cp936ToWide(file),
                            parameters ? std::optional<std::wstring>(Cp936ToWide(*parameters)) : std::nullopt,
                            directory ? std::optional<std::wstring>(Cp936ToWide(*directory)) : std::nullopt,
                            showCommand);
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

bool ShellLinkFile::Save(const std::string& linkPath) { return Save(Cp936ToWide(linkPath)); }

// The link's bytes are made in memory and replace the file durably (see
// DurableFiles.h): a power cut never leaves a link deleted or half written.
bool ShellLinkFile::Save(const std::wstring& linkPath) {
    if (!targetSet_) return false;
    ComPtr<IPersistStream> persist;
    ComPtr<IStream> stream;
    if (FAILED(interfaces_->object->QueryInterface(IID_IPersistStream, persist.put_void())) ||
        FAILED(CreateStreamOnHGlobal(nullptr, TRUE, stream.put())) || FAILED(persist->Save(stream.get(), TRUE)))
        return false;
    HGLOBAL memory = nullptr;
    STATSTG stat{};
    if (FAILED(GetHGlobalFromStream(stream.get(), &memory)) || FAILED(stream->Stat(&stat, STATFLAG_NONAME)))
        return false;
    const void* bytes = GlobalLock(memory);
    if (!bytes) return false;
    const DWORD error = ReplaceFileDurably(ExtendedPath(linkPath), bytes, static_cast<std::size_t>(stat.cbSize.QuadPart));
    GlobalUnlock(memory);
    // What the shell's own save tells: the desktop shows the link at once.
    if (!error) SHChangeNotify(SHCNE_CREATE, SHCNF_PATHW, linkPath.c_str(), nullptr);
    return error == 0;
}

std::optional<std::wstring> ShellLinkTarget(const std::wstring& linkPath) {
    ComPtr<IShellLinkW> link;
    ComPtr<IPersistFile> file;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, link.put_void())) ||
        FAILED(link->QueryInterface(IID_IPersistFile, file.put_void())) ||
        FAILED(file->Load(linkPath.c_str(), STGM_READ)))
        return std::nullopt;
    // The item list first: a link's path text may be kept in the ANSI code
    // page only (Wine writes it so), where a folder named in Chinese on an
    // English system reads back as "??".
    CoTaskMem<ITEMIDLIST> items;
    std::wstring target(32768, L'\0');
    if (!(SUCCEEDED(link->GetIDList(items.put())) && items.get() && SHGetPathFromIDListW(items.get(), target.data())) &&
        link->GetPath(target.data(), static_cast<int>(target.size()), nullptr, 0) != S_OK)
        return std::nullopt;
    target.resize(wcsnlen(target.c_str(), target.size()));
    if (target.empty()) return std::nullopt;
    return target;
}

std::optional<std::wstring> SpecialFolderPathWide(int csidl) {
    CoTaskMem<ITEMIDLIST> items;
    if (FAILED(SHGetSpecialFolderLocation(nullptr, csidl, items.put())) || !items.get()) return std::nullopt;
    wchar_t path[MAX_PATH] = {};
    if (!SHGetPathFromIDListW(items.get(), path) || path[0] == L'\0') return std::nullopt;
    return std::wstring(path);
}

std::optional<std::string> SpecialFolderPath(int csidl) {
    const auto path = SpecialFolderPathWide(csidl);
    if (!path) return std::nullopt;
    return WideToCp936(*path);
}

std::optional<std::wstring> ShellFolderValue(const wchar_t* name) {
    wchar_t value[MAX_PATH * 2] = {};
    DWORD size = sizeof value - sizeof(wchar_t);
    if (RegGetValueW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders", name,
                     RRF_RT_REG_SZ, nullptr, value, &size) != ERROR_SUCCESS ||
        value[0] == L'\0')
        return std::nullopt;
    return std::wstring(value);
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

bool DeleteFileCp936(const std::string& path) { return DeleteFileWide(Cp936ToWide(path)); }

bool DeleteFileWide(const std::wstring& path) { return DeleteFileW(ExtendedPath(path).c_str()) != 0; }

}  // namespace vx::win
