#include "engine/Staging.h"

#include <algorithm>
#include <stdexcept>

#include "base/AnsiText.h"
#include "base/PackageError.h"
#include "base/ProductNames.h"

namespace vx {

namespace {

constexpr char kWriteFailed[] = "覆盖失败";
constexpr char kSetupUnreadable[] = "读取安装文件时出错，安装没有完成，已安装的文件没有改动。";
constexpr unsigned long long kPumpInterval = 50;  // ms between pumps during long work

// Removes what a folder holds, files first, then the folders deepest first.
void ClearFolder(FileSink& files, const std::string& folder) {
    const FolderContents contents = files.ContentsOf(folder);
    for (const std::string& file : contents.files) files.RemoveFile(file);
    for (const std::string& inside : contents.folders) files.RemoveEmptyFolder(inside);
}

// The entry's file, or none when it cannot be created; a full drive stops
// the run.
std::unique_ptr<OutputFile> CreateOrNothing(FileSink& files, const std::string& path, std::uint64_t size) {
    try {
        return files.Create(path, size);
    } catch (const DiskFullError&) {
        throw;
    } catch (const std::exception&) {
        return nullptr;
    }
}

}  // namespace

void FolderMaker::Make(const std::string& folder) {
    if (made_ && folder == last_) return;
    files_.MakeFolder(folder);
    last_ = folder;
    made_ = true;
}

bool Pacer::Tick() {
    const auto now = host_.Milliseconds();
    if (now - last_ < kPumpInterval) return false;
    host_.Pump();
    last_ = host_.Milliseconds();
    return true;
}

Staging::Staging(FileSink& files, const std::string& installFolder)
    : files_(files), installFolder_(installFolder), folder_(installFolder + "\\" + kStagingFolderName),
      newInstallFolder_(!files.FolderExists(installFolder)), folders_(files) {
    files_.KeepInside(installFolder_);
    files_.MakeFolder(installFolder_);
    ClearFolder(files_, folder_);  // a run ended from outside left these behind
    files_.MakeFolder(folder_);
}

Staging::~Staging() {
    // A temporary still being flushed is still open: wait, then remove.
    try {
        files_.FinishWrites();
    } catch (const std::exception&) {
    }
    ClearFolder(files_, folder_);
    files_.RemoveEmptyFolder(folder_);
    if (!committed_ && newInstallFolder_) files_.RemoveEmptyFolder(installFolder_);
}

std::string Staging::Temporary(const std::string& entryName) {
    const std::string path = folder_ + "\\" + entryName;
    folders_.Make(FolderPart(path));
    return path;
}

void StagedPayload::State::Add(bool written, std::size_t index, const ManifestEntry& entry,
                               const std::string& temporary, const std::string& target, InstallHost& host) {
    if (written) return staged.push_back({index, &entry, temporary, target});
    files.RemoveFile(temporary);
    ReportFailedEntry(host, target);
}

std::unique_ptr<StagedPayload> Staged(std::unique_ptr<StagedPayload::State> state, InstallHost& host) {
    DropUnfinished(state->staged, state->files.FinishWrites(), host, state->files);
    return std::make_unique<StagedPayload>(std::move(state));
}

bool WriteStagedFile(FileSink& files, const std::string& path, std::uint64_t size,
                     std::optional<std::uint32_t> stamp, const std::function<void(const BytesSink&)>& produce) {
    // An entry without a time stamp cannot be written as the package has it.
    std::unique_ptr<OutputFile> file = stamp ? CreateOrNothing(files, path, size) : nullptr;
    if (!file) {
        produce([](const std::uint8_t*, std::size_t) {});
        return false;
    }
    bool written = true;
    produce([&](const std::uint8_t* data, std::size_t length) {
        if (!written) return;
        try {
            file->Write(data, length);
        } catch (const DiskFullError&) {
            throw;
        } catch (const std::exception&) {
            written = false;
        }
    });
    try {
        if (written) file->Close(*stamp);
    } catch (const DiskFullError&) {
        throw;
    } catch (const std::exception&) {
        written = false;
    }
    return written;
}

void ReportFailedEntry(InstallHost& host, const std::string& path) {
    const std::string message = path + kWriteFailed;
    host.Messages().DebugOutput(message);
    host.Messages().Show(message, kSystemCaption, MessageKind::Warning);
}

void DropUnfinished(std::vector<StagedEntry>& staged, const std::vector<FailedWrite>& failed, InstallHost& host,
                    FileSink& files) {
    for (const FailedWrite& write : failed)
        if (write.diskFull) throw DiskFullError(write.error.what(), write.error.SystemText());
    for (const FailedWrite& write : failed) {
        const auto it = std::find_if(staged.begin(), staged.end(),
                                     [&](const StagedEntry& e) { return e.temporary == write.path; });
        if (it == staged.end()) continue;
        files.RemoveFile(it->temporary);
        ReportFailedEntry(host, it->target);
        staged.erase(it);
    }
}

void ThrowSetupUnreadable(const std::exception& error) {
    throw std::runtime_error(std::string(kSetupUnreadable) + "\r\n\r\n(" + error.what() + ")");
}

}  // namespace vx
