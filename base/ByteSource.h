#pragma once
// Random-access reading of a setup file, so the package readers work the same
// over a file on disk (Win32 or C stdio) and over bytes in memory (tests, fuzzers).
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace vx {

class ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual std::uint64_t Size() const = 0;
    // Reads exactly `length` bytes at `offset`; throws PackageError when the
    // range lies outside the file or the read fails.
    virtual void ReadAt(std::uint64_t offset, void* buffer, std::size_t length) = 0;
};

class MemoryByteSource final : public ByteSource {
public:
    explicit MemoryByteSource(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}
    std::uint64_t Size() const override { return bytes_.size(); }
    void ReadAt(std::uint64_t offset, void* buffer, std::size_t length) override;

private:
    std::vector<std::uint8_t> bytes_;
};

// Portable file source over C stdio, used by the package builder and tests.
class StdioByteSource final : public ByteSource {
public:
    explicit StdioByteSource(const std::filesystem::path& path);
    ~StdioByteSource() override;
    StdioByteSource(const StdioByteSource&) = delete;
    StdioByteSource& operator=(const StdioByteSource&) = delete;
    std::uint64_t Size() const override { return size_; }
    void ReadAt(std::uint64_t offset, void* buffer, std::size_t length) override;

private:
    std::FILE* file_ = nullptr;
    std::uint64_t size_ = 0;
};

}  // namespace vx
