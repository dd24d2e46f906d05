// list, verify and extract: all read through the setup program's own reader,
// so what they accept is what an install accepts.
#include <algorithm>
#include <cerrno>
#include <iterator>
#include <system_error>
#include <cstdio>
#include <fstream>

#include "base/AnsiText.h"
#include "engine/package/DosDateTime.h"
#include "base/PackageError.h"
#include "engine/package/PackageLayout.h"
#include "engine/package/PackageReader.h"
#include "engine/package/PayloadStream.h"
#include "engine/package/SplitFields.h"
#include "tools/setup-package/Commands.h"
#include "tools/setup-package/FileStamp.h"
#include "tools/setup-package/ProgressLine.h"
#include "tools/setup-package/StubRelease.h"
#include "tools/setup-package/ToolErrors.h"
#include "tools/setup-package/UpdateCommands.h"
#include "tools/setup-package/VisibleText.h"

namespace vx::tool {

namespace fs = std::filesystem;

namespace {

// Runs a read of the package, turning the reader's errors into messages that
// name the file.
// True when the file ends (before a signature) in the package's two length
// fields, the mark of a file made by `build`.
bool EndsInLengthFields(const fs::path& setup) {
    try {
        StdioByteSource source(setup);
        const std::uint64_t end = FindPackageEnd(source);
        const Trailer trailer = ReadTrailer(source, end);
        if (end < trailer.length + 2 * kFieldWidth) return false;
        char fields[2 * kFieldWidth];
        source.ReadAt(end - trailer.length - sizeof fields, fields, sizeof fields);
        return std::all_of(std::begin(fields), std::end(fields), [](char c) { return c >= '0' && c <= '9'; });
    } catch (const PackageError&) {
        return false;
    }
}

template <typename Read>
auto ReadPackage(const fs::path& setup, Read read) {
    std::error_code error;
    const auto status = fs::status(setup, error);
    if (!fs::exists(status)) throw CommandFailed(Display(setup) + ": no such file");
    if (fs::is_directory(status)) throw CommandFailed(Display(setup) + ": a folder, not a setup file");
    try {
        StdioByteSource source(setup);
        return read(source);
    } catch (const PackageError& error) {
        if (error.Fault() != PackageFault::Unreadable && !EndsInLengthFields(setup))
            throw CommandFailed(Display(setup) + ": this file holds no package (a bare setup program or another"
                                                 " file; a setup file made by setup-package build has one)");
        throw CommandFailed(Display(setup) + ": " + error.what());
    }
}

// A file source that remembers how far reading has come.
class WatchedSource final : public ByteSource {
public:
    explicit WatchedSource(ByteSource& inner) : inner_(inner) {}
    std::uint64_t Size() const override { return inner_.Size(); }
    void ReadAt(std::uint64_t offset, void* buffer, std::size_t length) override {
        inner_.ReadAt(offset, buffer, length);
        reached_ = std::max(reached_, offset + length);
    }
    std::uint64_t Reached() const { return reached_; }

private:
    ByteSource& inner_;
    std::uint64_t reached_ = 0;
};

std::vector<std::uint64_t> EntrySizes(const PackageContents& contents) {
    std::vector<std::uint64_t> sizes;
    for (const auto& entry : contents.entries) sizes.push_back(entry.size);
    return sizes;
}

std::string StampText(const std::optional<std::uint32_t>& stamp) {
    if (!stamp) return "(no time stamp)    ";
    const CivilTime t = DecodeDosDateTime(*stamp);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                  t.second);
    return text;
}

// The entry name as a path below `folder`: "\" (or "/") separates folders,
// stepping over double-byte characters whose second byte is 0x5C.
fs::path EntryPath(const fs::path& folder, std::string_view name) {
    fs::path path = folder;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= name.size();) {
        if (i == name.size() || name[i] == '\\' || name[i] == '/') {
            if (i > start) path /= Cp936ToPath(name.substr(start, i - start));
            start = ++i;
            continue;
        }
        i += CharLength(name, i);
    }
    return path;
}

void CheckTarget(const fs::path& folder, bool force) {
    if (!fs::exists(folder)) return;
    if (!fs::is_directory(folder)) throw CommandFailed(Display(folder) + ": exists and is not a folder");
    if (!force && !fs::is_empty(folder))
        throw CommandFailed(Display(folder) + ": the folder is not empty; use --force to write into it");
}

// Writes one entry as its bytes come out of the stream. Folders made on the
// way are added to `made`, outermost first; the path joins `written` once the
// file is opened for writing: a file that could not be opened (a read-only
// one of the user's) is never the clean-up's to remove.
void WriteEntry(const fs::path& path, const ManifestEntry& entry, PayloadStream& stream,
                std::vector<fs::path>& written, std::vector<fs::path>& made) {
    std::vector<fs::path> missing;
    for (fs::path folder = path.parent_path(); !folder.empty() && !fs::exists(folder); folder = folder.parent_path()) {
        missing.push_back(folder);
        if (folder == folder.parent_path()) break;
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        std::error_code error;
        if (!fs::create_directory(*it, error) && error)
            throw CommandFailed(Display(*it) + ": cannot create the folder: " + error.message());
        made.push_back(*it);
    }
    errno = 0;
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file)
        throw CommandFailed(Display(path) + ": cannot write: " + std::error_code(errno, std::generic_category()).message());
    written.push_back(path);
    stream.Take(entry.size, [&](const std::uint8_t* data, std::size_t length) {
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(length));
    });
    file.close();
    if (!file) throw CommandFailed(Display(path) + ": cannot write");
    if (entry.stamp) fs::last_write_time(path, FileTimeOf(*entry.stamp));
}

// Removes the files and folders of an extraction that failed part way; only
// what it made, innermost folders first.
void RemoveWritten(const std::vector<fs::path>& written, const std::vector<fs::path>& made) {
    std::error_code ignored;
    for (const auto& path : written) fs::remove(path, ignored);
    for (auto it = made.rbegin(); it != made.rend(); ++it) fs::remove(*it, ignored);
}

}  // namespace

void ListPackage(const fs::path& setup, std::ostream& out) {
    if (IsUpdateSetup(setup)) return ListUpdate(setup, out);
    const auto contents = ReadPackage(setup, [](ByteSource& source) { return PackageReader(source).ReadManifest(); });
    const auto& trailer = contents.location.trailer;
    const auto release = ReleaseOfSetup(setup, contents.location.start);
    out << "release: " << (release ? DottedVersionText(*release) : "none (no version information)") << "\n";
    out << "marker: " << (trailer.marker.empty() ? "none" : DisplayCp936(trailer.marker)) << "\n";
    if (!trailer.hasTags) out << "tags: none\n";
    else {
        const auto tags = SplitFields(trailer.tagBlock);
        if (tags.empty()) out << "tags: empty block\n";
        for (const auto& tag : tags) out << "tag: " << DisplayCp936(tag) << "\n";
    }
    out << "files: " << contents.entries.size() << "\n";
    for (const auto& entry : contents.entries) {
        char size[32];
        std::snprintf(size, sizeof size, "%10u", static_cast<unsigned>(entry.size));
        out << size << "  " << StampText(entry.stamp) << "  " << DisplayCp936(entry.name) << "\n";
    }
}

void VerifyPackage(const fs::path& setup, std::ostream& out, std::ostream* progress) {
    if (IsUpdateSetup(setup)) return VerifyUpdate(setup, out);
    // Streamed: memory stays bounded whatever the payload size. The line
    // counts payload bytes in proportion to the compressed bytes read.
    ReadPackage(setup, [&](ByteSource& file) {
        WatchedSource source(file);
        const auto contents = PackageReader(source).ReadManifest();
        ProgressLine line(progress, "verify", EntrySizes(contents));
        const std::uint64_t streamStart = contents.location.PayloadOffset() + 4;
        const std::uint64_t streamLength = std::max<std::uint64_t>(1, contents.location.PayloadLength() - 4);
        const double payload = static_cast<double>(line.Total());
        VerifyPayload(source, contents.location, [&] {
            const std::uint64_t read = source.Reached() > streamStart ? source.Reached() - streamStart : 0;
            line.Update(static_cast<std::uint64_t>(payload * static_cast<double>(read) / static_cast<double>(streamLength)));
        });
        line.Finish();
        out << "ok: " << CountOf(contents.entries.size(), "file", "files") << ", " << line.Total() << " payload bytes, "
            << contents.location.PayloadLength() - 4 << " compressed bytes\n";
        return 0;
    });
}

void ExtractPackage(const fs::path& setup, const fs::path& folder, bool force, std::ostream& out,
                    std::ostream* progress) {
    if (IsUpdateSetup(setup))
        throw CommandFailed(Display(setup) + ": an update setup: extract it with --base and the full setup it starts from");
    CheckTarget(folder, force);
    // One pass, memory bounded by the stream's buffers: the manifest is
    // checked first, the stream while it is written; should it prove damaged,
    // the files written so far are removed again.
    std::size_t count = 0;
    std::vector<fs::path> written, made;
    try {
        ReadPackage(setup, [&](ByteSource& source) {
            const auto contents = PackageReader(source).ReadManifest();
            PayloadStream stream(source, contents.location);
            ProgressLine line(progress, "extract", EntrySizes(contents));
            for (const auto& entry : contents.entries) {
                WriteEntry(EntryPath(folder, entry.name), entry, stream, written, made);
                line.Update(entry.offset + entry.size);
            }
            stream.Finish();
            line.Finish();
            count = contents.entries.size();
            return 0;
        });
    } catch (...) {
        RemoveWritten(written, made);
        throw;
    }
    out << "extracted " << CountOf(count, "file", "files") << " to " << Display(folder) << "\n";
}

}  // namespace vx::tool
