#include "engine/Extraction.h"

#include <string>

#include "base/AnsiText.h"
#include "base/ProductNames.h"
#include "engine/package/PackageReader.h"
#include "engine/package/PayloadStream.h"
#include "engine/package/Progress.h"

namespace vx {

namespace {

constexpr char kWriteFailed[] = "覆盖失败";
constexpr char kInstallLog[] = "\\Install.log";
constexpr unsigned long long kPumpInterval = 50;  // ms between pumps while inflating

// Existing copies of these settings files survive a reinstall.
bool IsKeptSettingsFile(const std::string& name) {
    const std::string upper = AsciiUpper(name);
    return upper == "CONFIG.INI" || upper == "LOGIN.INI";
}

// Creates a folder unless it was the last one created: consecutive entries
// mostly share their folder, so the file system is asked once.
class FolderMaker {
public:
    explicit FolderMaker(FileSink& files) : files_(files) {}
    void Make(const std::string& folder) {
        if (made_ && folder == last_) return;
        files_.MakeFolder(folder);
        last_ = folder;
        made_ = true;
    }

private:
    FileSink& files_;
    std::string last_;
    bool made_ = false;
};

// Keeps the window answering while the payload inflates: a pump at least
// every kPumpInterval.
class Pacer {
public:
    explicit Pacer(InstallHost& host) : host_(host), last_(host.Milliseconds()) {}
    // True when it pumped.
    bool Tick() {
        const auto now = host_.Milliseconds();
        if (now - last_ < kPumpInterval) return false;
        host_.Pump();
        last_ = host_.Milliseconds();
        return true;
    }

private:
    InstallHost& host_;
    unsigned long long last_;
};

struct VerifyCancelled {};

// The first pass; false when the user cancelled it.
bool VerifyPayloadPaced(ByteSource& source, const PackageLocation& location, InstallHost& host) {
    Pacer pacer(host);
    try {
        VerifyPayload(source, location, [&] {
            if (pacer.Tick() && host.Cancelled()) throw VerifyCancelled{};
        });
    } catch (const VerifyCancelled&) {
        return false;
    }
    return true;
}

// Writes one entry from the stream. The entry's bytes are always taken from
// the stream, so the next entry starts at its own offset whatever fails; a
// fault of the stream itself is not the entry's and propagates.
bool WriteEntry(PayloadStream& stream, FileSink& files, FolderMaker& folders, const std::string& path,
                const ManifestEntry& entry) {
    std::unique_ptr<OutputFile> file;
    try {
        if (!entry.stamp) throw FileWriteError("the manifest line of " + entry.name + " has no time stamp");
        folders.Make(FolderPart(path));
        file = files.Create(path, entry.size);
    } catch (const std::exception&) {
        stream.Take(entry.size, {});
        return false;
    }
    bool written = true;
    stream.Take(entry.size, [&](const std::uint8_t* data, std::size_t length) {
        if (!written) return;
        try {
            file->Write(data, length);
        } catch (const std::exception&) {
            written = false;
        }
    });
    try {
        if (written) file->Close(*entry.stamp);
    } catch (const std::exception&) {
        written = false;
    }
    return written;
}

}  // namespace

void ExtractPayload(ByteSource& source, InstallHost& host, FileSink& files) {
    PackageReader reader(source);
    // The manifest is read and checked (names, sizes) before anything else.
    const PackageContents contents = reader.ReadManifest();
    host.Pump();
    if (host.Cancelled()) return;

    host.StepNote("inflate");
    if (!VerifyPayloadPaced(source, contents.location, host)) return;
    host.Pump();

    Pacer pacer(host);
    PayloadStream stream(source, contents.location, [&pacer] { pacer.Tick(); });
    FolderMaker installFolder(files), entryFolders(files);
    std::string log;
    std::string folder = host.InstallFolder();
    const std::size_t count = contents.entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        const ManifestEntry& entry = contents.entries[i];
        if (host.Cancelled()) return;
        host.SetProgress(ProgressPercent(i, count));
        // A stop takes effect at the pump right after it: one made at the
        // note "entry i" leaves entries 1 .. i-1 written. Tests that stop the
        // program at these notes rely on the order note, pump, check, write.
        host.StepNote("entry " + std::to_string(i + 1) + " " + entry.name);
        host.Pump();
        if (host.Cancelled()) return;

        folder = host.InstallFolder();
        if (folder.empty()) throw std::runtime_error("Cannot create directory \"\"");
        installFolder.Make(folder);
        log += entry.name + "\r\n";
        const std::string path = folder + "\\" + entry.name;
        if (IsKeptSettingsFile(entry.name) && files.FileExists(path)) {
            stream.Take(entry.size, {});
            continue;
        }
        if (!WriteEntry(stream, files, entryFolders, path, entry)) {
            const std::string message = path + kWriteFailed;
            host.Messages().DebugOutput(message);
            host.Messages().Show(message, kSystemCaption, MessageKind::Warning);
        }
    }
    // The stream was known good; a fault now means the file changed under us.
    stream.Finish();
    files.WriteWholeFile(folder + kInstallLog, log);
}

}  // namespace vx
