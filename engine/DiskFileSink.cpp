#include "engine/DiskFileSink.h"

#include <stdexcept>

#include "platform/win/FileWriter.h"
#include "platform/win/Files.h"

namespace vx {

namespace {

class DiskFile final : public OutputFile {
public:
    DiskFile(const std::string& path, std::uint64_t size) : writer_(path, size) {}
    void Write(const void* data, std::size_t length) override { writer_.Write(data, length); }
    void Close(std::uint32_t dosDateTime) override {
        writer_.SetLastWriteTime(dosDateTime);
        writer_.Close();
    }

private:
    win::FileWriter writer_;
};

}  // namespace

bool DiskFileSink::FileExists(const std::string& path) { return win::FileExists(path); }

void DiskFileSink::MakeFolder(const std::string& path) {
    if (path.empty()) throw std::runtime_error("Cannot create directory \"\"");
    win::ForceDirectories(path);
}

std::unique_ptr<OutputFile> DiskFileSink::Create(const std::string& path, std::uint64_t size) {
    return std::make_unique<DiskFile>(path, size);
}

void DiskFileSink::WriteWholeFile(const std::string& path, const std::string& content) {
    win::WriteWholeFile(path, content);
}

}  // namespace vx
