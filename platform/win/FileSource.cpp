#include "platform/win/FileSource.h"

#include "base/PackageError.h"

namespace vx::win {

namespace {
DWORD ShareMode(FileSource::Sharing sharing) {
    return sharing == FileSource::Sharing::DenyWrite ? FILE_SHARE_READ
                                                     : FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
}
}  // namespace

FileSource::FileSource(const std::wstring& path, Sharing sharing)
    : file_(CreateFileW(path.c_str(), GENERIC_READ, ShareMode(sharing), nullptr, OPEN_EXISTING,
                        FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr)) {
    LARGE_INTEGER size{};
    if (!file_ || !GetFileSizeEx(file_.get(), &size))
        throw PackageError(PackageFault::Unreadable, "the setup file cannot be opened for reading");
    size_ = static_cast<std::uint64_t>(size.QuadPart);
}

void FileSource::ReadAt(std::uint64_t offset, void* buffer, std::size_t length) {
    if (offset > size_ || length > size_ - offset)
        throw PackageError(PackageFault::Truncated, "read beyond the end of the setup file");
    auto* out = static_cast<char*>(buffer);
    while (length > 0) {
        OVERLAPPED at{};
        at.Offset = static_cast<DWORD>(offset);
        at.OffsetHigh = static_cast<DWORD>(offset >> 32);
        const DWORD chunk = length > (1u << 30) ? (1u << 30) : static_cast<DWORD>(length);
        DWORD got = 0;
        if (!ReadFile(file_.get(), out, chunk, &got, &at) || got == 0)
            throw PackageError(PackageFault::Unreadable, "read error in the setup file");
        out += got;
        offset += got;
        length -= got;
    }
}

std::wstring FileSource::OwnPath() {
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length < buffer.size()) return buffer.substr(0, length);
        buffer.resize(buffer.size() * 2);
    }
}

}  // namespace vx::win
