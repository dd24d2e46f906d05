// Writing the package's files into the install folder.
#include "engine/package/AnsiText.h"
#include "engine/package/PackageReader.h"
#include "engine/package/Progress.h"
#include "platform/win/Application.h"
#include "platform/win/FileSource.h"
#include "platform/win/FileWriter.h"
#include "platform/win/Files.h"
#include "platform/win/Shell.h"
#include "startup/RunReport.h"
#include "startup/uComm.h"
#include "wizard/uMain.h"

using namespace vx::win;

namespace {

constexpr char kWriteFailed[] = "覆盖失败";
constexpr char kInstallLog[] = "\\Install.log";

// Existing copies of these settings files survive a reinstall.
bool IsKeptSettingsFile(const std::string& name) {
    const std::string upper = vx::AsciiUpper(name);
    return upper == "CONFIG.INI" || upper == "LOGIN.INI";
}

// Creates the folders of each entry's path; remembers the last one so files
// of the same folder do not ask the file system again.
class FolderMaker {
public:
    void Make(const std::string& folder) {
        if (folder == last_) return;
        ForceDirectories(folder);
        last_ = folder;
    }

private:
    std::string last_;
};

void WriteEntry(const std::string& path, const vx::ManifestEntry& entry, const std::uint8_t* payload,
                FolderMaker& folders) {
    if (!entry.stamp) throw FileWriteError("the manifest line of " + entry.name + " has no time stamp");
    folders.Make(ExtractFilePath(path));
    FileWriter file(path);
    file.Write(payload + entry.offset, entry.size);
    file.SetLastWriteTime(*entry.stamp);
}

}  // namespace

void TMain_Frm::DecompressPayload(vx::PackageReader& reader, vx::PackageContents& contents) {
    // Keep the window answering while a large payload inflates: pump at
    // least every 50 ms (the cancel then takes effect before the first file).
    auto lastPump = TickCount();
    reader.InflatePayload(contents, [&lastPump] {
        const auto now = TickCount();
        if (now - lastPump < 50) return;
        Application().ProcessMessages();
        lastPump = now;
    });
}

void TMain_Frm::ExtractPackage() {
    Application().ProcessMessages();
    FileSource source(FileSource::OwnPath());
    vx::PackageReader reader(source);
    // The whole manifest is read and checked (names, sizes) and the whole
    // payload inflated before the first file is written.
    vx::PackageContents contents = reader.ReadManifest();
    SetupLog.Note("package read", std::to_string(contents.entries.size()) + " files");
    Application().ProcessMessages();
    DecompressPayload(reader, contents);
    SetupLog.Note("payload inflated", std::to_string(contents.payload.size()) + " bytes");

    std::string log;
    FolderMaker folders;
    std::string folder = SetupPath_edt->Text();
    const std::size_t count = contents.entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        const vx::ManifestEntry& entry = contents.entries[i];
        if (Cancelled) return SetupLog.Note("extraction cancelled", "before " + entry.name);
        RzProgressBar2->SetPercent(vx::ProgressPercent(i, count));
        Application().ProcessMessages();

        folder = SetupPath_edt->Text();
        if (folder.empty()) throw std::runtime_error("Cannot create directory \"\"");
        ForceDirectories(folder);
        log += entry.name + "\r\n";
        const std::string path = folder + "\\" + entry.name;
        if (IsKeptSettingsFile(entry.name) && FileExists(path)) {
            SetupLog.FileKept(path);
            continue;
        }
        try {
            WriteEntry(path, entry, contents.payload.data(), folders);
            SetupLog.FileWritten(path);
        } catch (const std::exception& error) {
            // Reported, then the next entry: it starts at its own offset.
            const auto* writeError = dynamic_cast<const FileWriteError*>(&error);
            SetupLog.FileFailed(path, writeError && !writeError->SystemText().empty() ? writeError->SystemText()
                                                                                      : std::string(error.what()));
            Outcome.EntryFailed();
            const std::string message = path + kWriteFailed;
            OutputDebugCp936(message);
            ReportMessage(Handle(), message, kSystemCaption, MB_OK | MB_ICONEXCLAMATION);
        }
    }
    WriteWholeFile(folder + kInstallLog, log);
    SetupLog.FileWritten(folder + kInstallLog);
}
