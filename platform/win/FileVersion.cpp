#include "platform/win/FileVersion.h"

#include <windows.h>

#include <vector>

#include "platform/TextCp936.h"

namespace vx::win {

namespace {

class VersionLibrary {
public:
    VersionLibrary() : module_(LoadLibraryExW(L"version.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32)) {
        if (!module_) return;
        getSize_ = reinterpret_cast<GetSizeFn>(reinterpret_cast<void*>(GetProcAddress(module_, "GetFileVersionInfoSizeW")));
        getInfo_ = reinterpret_cast<GetInfoFn>(reinterpret_cast<void*>(GetProcAddress(module_, "GetFileVersionInfoW")));
        query_ = reinterpret_cast<QueryFn>(reinterpret_cast<void*>(GetProcAddress(module_, "VerQueryValueW")));
    }
    ~VersionLibrary() {
        if (module_) FreeLibrary(module_);
    }
    VersionLibrary(const VersionLibrary&) = delete;
    VersionLibrary& operator=(const VersionLibrary&) = delete;

    std::optional<FileVersion> Read(const std::wstring& path) const {
        if (!getSize_ || !getInfo_ || !query_) return std::nullopt;
        DWORD handle = 0;
        const DWORD size = getSize_(path.c_str(), &handle);
        if (size == 0) return std::nullopt;
        std::vector<BYTE> data(size);
        if (!getInfo_(path.c_str(), 0, size, data.data())) return std::nullopt;
        VS_FIXEDFILEINFO* fixed = nullptr;
        UINT length = 0;
        if (!query_(data.data(), L"\\", reinterpret_cast<void**>(&fixed), &length) || !fixed ||
            length < sizeof(VS_FIXEDFILEINFO))
            return std::nullopt;
        return FileVersion{fixed->dwFileVersionMS, fixed->dwFileVersionLS};
    }

private:
    using GetSizeFn = DWORD(WINAPI*)(LPCWSTR, LPDWORD);
    using GetInfoFn = BOOL(WINAPI*)(LPCWSTR, DWORD, DWORD, LPVOID);
    using QueryFn = BOOL(WINAPI*)(LPCVOID, LPCWSTR, LPVOID*, PUINT);
    HMODULE module_;
    GetSizeFn getSize_ = nullptr;
    GetInfoFn getInfo_ = nullptr;
    QueryFn query_ = nullptr;
};

}  // namespace

std::optional<FileVersion> ReadFileVersion(const std::wstring& path) {
    static const VersionLibrary library;
    return library.Read(path);
}

std::optional<FileVersion> ReadFileVersion(const std::string& path) { return ReadFileVersion(Cp936ToWide(path)); }

}  // namespace vx::win
