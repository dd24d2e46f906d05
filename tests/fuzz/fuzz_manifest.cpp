// The manifest text: SplitManifestLines, SplitFields, ParseManifest and
// IsSafeEntryName. Input: 4 bytes payload size (little-endian), then the text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "engine/package/Manifest.h"
#include "base/PackageError.h"
#include "engine/package/SplitFields.h"

using namespace vx;

namespace {

bool IsSeparator(char c) { return c == '|' || c == '\r' || c == '\n'; }

// Windows may read a lead byte whose second byte is not a trail byte as a
// character of its own and the next byte as a separate character (":" or
// "/"), so an accepted name must not contain such a pair.
bool IsWellFormedCp936(std::string_view name) {
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto c = static_cast<unsigned char>(name[i]);
        if (c < 0x81 || c == 0xFF) continue;
        if (i + 1 == name.size()) return false;
        const auto trail = static_cast<unsigned char>(name[++i]);
        if (trail < 0x40 || trail == 0x7F || trail == 0xFF) return false;
    }
    return true;
}

void CheckName(std::string_view name) {
    if (!IsSafeEntryName(name)) return;
    FUZZ_CHECK(name.find(':') == std::string_view::npos);
    FUZZ_CHECK(IsWellFormedCp936(name));
}

void CheckFields(std::string_view text) {
    std::size_t total = 0;
    for (const auto& field : SplitFields(text)) {
        FUZZ_CHECK(!field.empty());
        // A field never starts with a separator and is a piece of the text.
        FUZZ_CHECK(!IsSeparator(field[0]));
        FUZZ_CHECK(text.find(field) != std::string_view::npos);
        total += field.size();
        CheckName(field);
    }
    FUZZ_CHECK(total <= text.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4) return 0;
    const std::uint32_t payloadSize = data[0] | (data[1] << 8) | (data[2] << 16) |
                                      (static_cast<std::uint32_t>(data[3]) << 24);
    const std::string_view text(reinterpret_cast<const char*>(data + 4), size - 4);

    const auto lines = SplitManifestLines(text);
    for (const auto& line : lines) {
        FUZZ_CHECK(line.find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos);
        CheckFields(line);
    }
    CheckFields(text);

    try {
        const auto entries = ParseManifest(text, payloadSize);
        FUZZ_CHECK(entries.size() == lines.size());
        std::uint64_t offset = 0;
        for (const auto& entry : entries) {
            FUZZ_CHECK(IsSafeEntryName(entry.name));
            FUZZ_CHECK(entry.offset == offset);
            offset += entry.size;
        }
        FUZZ_CHECK(offset == payloadSize);
    } catch (const PackageError&) {
    }
    return 0;
}
