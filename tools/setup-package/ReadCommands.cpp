// list, verify and extract: all read through the setup program's own reader,
// so what they accept is what an install accepts.
#include <cstdio>
#include <fstream>

#include "base/AnsiText.h"
#include "engine/package/DosDateTime.h"
#include "base/PackageError.h"
#include "engine/package/PackageReader.h"
#include "engine/package/PayloadStream.h"
#include "engine/package/SplitFields.h"
#include "tools/setup-package/Commands.h"
#include "tools/setup-package/FileStamp.h"
#include "tools/setup-package/ToolErrors.h"

namespace vx::tool {

namespace fs = std::filesystem;

namespace {

// Runs a read of the package, turning the reader's errors into messages that
// name the file.
template <typename Read>
auto ReadPackage(const fs::path& setup, Read read) {
    try {
        StdioByteSource source(setup);
        return read(PackageReader(source));
    } catch (const PackageError& error) {
        throw CommandFailed(Display(setup) + ": " + error.what());
    }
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

// Writes one entry as its bytes come out of the stream.
void WriteEntry(const fs::path& path, const ManifestEntry& entry, PayloadStream& stream) {
    fs::create_directories(path.parent_path());
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) throw CommandFailed(Display(path) + ": cannot write");
    stream.Take(entry.size, [&](const std::uint8_t* data, std::size_t length) {
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(length));
    });
    file.close();
    if (!file) throw CommandFailed(Display(path) + ": cannot write");
    if (entry.stamp) fs::last_write_time(path, FileTimeOf(*entry.stamp));
}

// Removes the files of an extraction that failed part way.
void RemoveWritten(const std::vector<fs::path>& written) {
    std::error_code ignored;
    for (const auto& path : written) fs::remove(path, ignored);
}

}  // namespace

void ListPackage(const fs::path& setup, std::ostream& out) {
    const auto contents = ReadPackage(setup, [](PackageReader reader) { return reader.ReadManifest(); });
    const auto& trailer = contents.location.trailer;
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

void VerifyPackage(const fs::path& setup, std::ostream& out) {
    const auto contents = ReadPackage(setup, [](PackageReader reader) { return reader.ReadAll(); });
    out << "ok: " << contents.entries.size() << " files, " << contents.payload.size() << " payload bytes, "
        << contents.location.PayloadLength() - 4 << " compressed bytes\n";
}

void ExtractPackage(const fs::path& setup, const fs::path& folder, bool force, std::ostream& out) {
    CheckTarget(folder, force);
    // One pass, memory bounded by the stream's buffers: the manifest is
    // checked first, the stream while it is written; should it prove damaged,
    // the files written so far are removed again.
    std::size_t count = 0;
    std::vector<fs::path> written;
    try {
        ReadPackage(setup, [&](PackageReader reader) {
            const auto contents = reader.ReadManifest();
            StdioByteSource source(setup);
            PayloadStream stream(source, contents.location);
            for (const auto& entry : contents.entries) {
                written.push_back(EntryPath(folder, entry.name));
                WriteEntry(written.back(), entry, stream);
            }
            stream.Finish();
            count = contents.entries.size();
            return 0;
        });
    } catch (...) {
        RemoveWritten(written);
        throw;
    }
    out << "extracted " << count << " files to " << Display(folder) << "\n";
}

}  // namespace vx::tool
