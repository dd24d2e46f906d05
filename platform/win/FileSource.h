#pragma once
// The setup file opened for reading: with deny-none sharing, or denying
// writers so that its bytes cannot change while they are read twice.
#include <string>

#include "base/ByteSource.h"
#include "platform/win/Handles.h"

namespace vx::win {

class FileSource final : public ByteSource {
public:
    enum class Sharing { DenyNone, DenyWrite };
    explicit FileSource(const std::wstring& path, Sharing sharing = Sharing::DenyNone);
    std::uint64_t Size() const override { return size_; }
    void ReadAt(std::uint64_t offset, void* buffer, std::size_t length) override;

    // The running program's own file.
    static std::wstring OwnPath();

private:
    UniqueHandle file_;
    std::uint64_t size_ = 0;
};

}  // namespace vx::win
