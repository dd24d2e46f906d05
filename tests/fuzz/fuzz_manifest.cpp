// The manifest text: SplitManifestLines, SplitFields, ParseManifest and
// IsSafeEntryName, whose verdicts are judged with iconv's reading of the
// names. Input: 4 bytes payload size (little-endian), then the text.
#include <iconv.h>

#include <cerrno>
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

// How the system reads a name, told by a decoder of its own: iconv's
// GB18030, whose two-byte part is code page 936 with its user-defined areas.
// A byte it cannot take stands for a character of its own, as Windows reads a
// lead byte whose second byte is no trail byte, and the next byte starts the
// next character (a ":" or "/" among them).
std::u32string ReadAsTheSystemDoes(std::string_view name) {
    static const iconv_t decoder = iconv_open("UTF-32LE", "GB18030");
    FUZZ_CHECK(decoder != reinterpret_cast<iconv_t>(-1));
    std::u32string text;
    std::size_t at = 0;
    while (at < name.size()) {
        iconv(decoder, nullptr, nullptr, nullptr, nullptr);  // no state from before
        char* in = const_cast<char*>(name.data() + at);
        std::size_t inLeft = name.size() - at;
        char32_t out[64];
        char* outAt = reinterpret_cast<char*>(out);
        std::size_t outLeft = sizeof out;
        const std::size_t result = iconv(decoder, &in, &inLeft, &outAt, &outLeft);
        text.append(out, (sizeof out - outLeft) / sizeof(char32_t));
        at = name.size() - inLeft;
        if (result != static_cast<std::size_t>(-1) || errno == E2BIG) continue;
        const auto alone = static_cast<unsigned char>(name[at++]);
        text.push_back(alone < 0x80 ? alone : U'\uFFFD');
    }
    return text;
}

// A name the check lets through stays inside the install folder as the
// system reads it: no drive or stream ":", no leading separator, no "." or
// ".." between separators.
void CheckName(std::string_view name) {
    if (!IsSafeEntryName(name)) return;
    const std::u32string text = ReadAsTheSystemDoes(name);
    FUZZ_CHECK(!text.empty());
    FUZZ_CHECK(text.find(U':') == std::u32string::npos);
    FUZZ_CHECK(text[0] != U'\\' && text[0] != U'/');
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != U'\\' && text[i] != U'/') continue;
        const std::u32string component = text.substr(start, i - start);
        FUZZ_CHECK(component != U"." && component != U"..");
        start = i + 1;
    }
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
