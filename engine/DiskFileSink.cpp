#include "engine/DiskFileSink.h"

#include <stdexcept>

#include "base/FileWriteError.h"
#include "platform/win/FileRemoval.h"
#include "platform/win/DurableFiles.h"
#include "platform/win/FileReplace.h"
#include "platform/win/FileSource.h"
#include "platform/win/FileWriter.h"
#include "platform/win/Files.h"
#include "platform/win/LongPath.h"

namespace vx {

namespace {

class DiskFile final : public OutputFile {
public:
    DiskFile(BackgroundFiles& background, const std::string& path, const std::string& top)
        : background_(background), file_(background.Open(path, top)) {}
    ~DiskFile() override {
        if (!closed_) background_.Abandon(file_);
    }
    void Write(const void* data, std::size_t length) override { background_.Write(file_, data, length); }
    void Close(std::uint32_t dosDateTime) override {
        background_.Close(file_, dosDateTime);
        closed_ = true;
    }

private:
    BackgroundFiles& background_;
    BackgroundFiles::File& file_;
    bool closed_ = false;
};

}  // namespace

bool DiskFileSink::Noted(const win::LinkSafeResult& result) {
    if (!result.FoundLink()) return false;
    const bool removed = result.outcome == win::LinkSafeResult::LinkRemoved;
    if (note_) note_(removed ? "link removed (its target left alone)" : "link left alone (nothing passed through it)",
                     win::ShownPath936(result.link));
    return !removed;
}

std::vector<FailedWrite> DiskFileSink::FinishWrites() { return background_.Finish(); }

bool DiskFileSink::FileExists(const std::string& path) { return win::FileExists(path); }

bool DiskFileSink::FolderExists(const std::string& path) { return win::DirectoryExists(path); }

void DiskFileSink::MakeFolder(const std::string& path) {
    if (path.empty()) throw std::runtime_error("Cannot create directory \"\"");
    const win::LinkSafeResult made = win::MakeFolder(top_, path);
    if (Noted(made))
        throw std::runtime_error("Cannot create directory \"" + path + "\": a link stands at \"" +
                                 win::ShownPath936(made.link) + "\"");
}

std::unique_ptr<OutputFile> DiskFileSink::Create(const std::string& path, std::uint64_t) {
    return std::make_unique<DiskFile>(background_, path, top_);
}

void DiskFileSink::WriteWholeFile(const std::string& path, const std::string& content) {
    win::WriteWholeFile(path, content, top_);
}

void DiskFileSink::MakeReplaceable(const std::string& target) { win::MakeReplaceable(target, top_); }

void DiskFileSink::MoveIntoPlace(const std::string& file, const std::string& target) {
    std::wstring replacedLink;
    win::MoveIntoPlace(top_, file, target, replacedLink);
    if (!replacedLink.empty() && note_)
        note_("link replaced by the file (its target left alone)", win::ShownPath936(replacedLink));
}

void DiskFileSink::RemoveFile(const std::string& path) { Noted(win::RemoveFile(top_, path)); }

std::string DiskFileSink::ReadSmallFile(const std::string& path) {
    bool found = false;
    return win::ReadSmallFile(win::ExtendedPath936(path), found);
}

std::unique_ptr<ByteSource> DiskFileSink::OpenForReading(const std::string& path) {
    try {
        return std::make_unique<win::FileSource>(win::ExtendedPath936(path));
    } catch (const std::exception&) {
        if (!win::FileExists(path)) return nullptr;
        // There, but a program holds it sharing no reading (a game its data).
        throw FileInUseError("Cannot read file \"" + path + "\"", "another program holds it", path);
    }
}

void DiskFileSink::RemoveEmptyFolder(const std::string& path) { Noted(win::RemoveEmptyFolder(top_, path)); }

bool DiskFileSink::MoveFolderIntoPlace(const std::string& folder, const std::string& target,
                                       const std::vector<std::string>&) {
    return win::MoveFolderIntoPlace(top_, folder, target);
}

FolderContents DiskFileSink::ContentsOf(const std::string& folder) {
    win::FolderListing tree = win::TreeBelow(top_, folder);
    return {std::move(tree.files), std::move(tree.folders)};
}

}  // namespace vx
