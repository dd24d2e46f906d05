#include "base/ByteSource.h"

#include <cerrno>
#include <cstring>
#include <system_error>

#include "base/PackageError.h"

namespace vx {

namespace {
void CheckRange(std::uint64_t offset, std::size_t length, std::uint64_t size) {
    if (offset > size || length > size - offset)
        throw PackageError(PackageFault::Truncated, "read beyond the end of the setup file");
}
}  // namespace

void MemoryByteSource::ReadAt(std::uint64_t offset, void* buffer, std::size_t length) {
    CheckRange(offset, length, bytes_.size());
    if (length) std::memcpy(buffer, bytes_.data() + offset, length);
}

StdioByteSource::StdioByteSource(const std::filesystem::path& path) {
#ifdef _WIN32
    file_ = _wfopen(path.c_str(), L"rb");
#else
    file_ = std::fopen(path.c_str(), "rb");
#endif
    // With the system's reason: a missing file and a locked one want different help.
    if (!file_)
        throw PackageError(PackageFault::Unreadable,
                           "cannot open " + path.string() + ": " + std::error_code(errno, std::generic_category()).message());
    if (std::fseek(file_, 0, SEEK_END) != 0) {
        std::fclose(file_);
        throw PackageError(PackageFault::Unreadable, "cannot read " + path.string());
    }
    size_ = static_cast<std::uint64_t>(ftello(file_));
}

StdioByteSource::~StdioByteSource() {
    if (file_) std::fclose(file_);
}

void StdioByteSource::ReadAt(std::uint64_t offset, void* buffer, std::size_t length) {
    CheckRange(offset, length, size_);
    if (fseeko(file_, static_cast<off_t>(offset), SEEK_SET) != 0 ||
        std::fread(buffer, 1, length, file_) != length)
        throw PackageError(PackageFault::Unreadable, "read error in the setup file");
}

}  // namespace vx
