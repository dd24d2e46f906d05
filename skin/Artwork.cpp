#include "skin/Artwork.h"

#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <cwchar>
#include <string>

#include "platform/ui/Dpi.h"
#include "platform/win/Resources.h"

namespace {
// The scales (percent) every picture is made at, smallest first.
constexpr int kMadeScales[] = {100, 125, 150, 200};

// Pages embedded as their difference from another picture, which they mostly
// repeat, under their own names: see resources/art/README.md.
struct DrawnAsDifference {
    const wchar_t* page;
    const wchar_t* base;
};
constexpr DrawnAsDifference kDrawnAsDifference[] = {
    {L"BG_OPTIONS", L"BG_WELCOME"}, {L"BG_PROGRESS", L"BG_WELCOME"}, {L"BG_FINISH", L"BG_WELCOME"}};

void LoadResourcePicture(TPNGObject& picture, const std::wstring& name) {
    const std::string_view data = vx::win::ResourceData(name.c_str());
    if (!data.empty()) picture.LoadFromMemory(data.data(), data.size());
}

std::wstring NameAtScale(const std::wstring& name, int scale) {
    const std::string digits = std::to_string(scale);  // to_wstring would bring in the printf family
    return scale == 100 ? name : name + L"_" + std::wstring(digits.begin(), digits.end());
}

// A copy of the base picture `name` at `scale`, decoded once for the pages
// made from it, whichever thread asks first.
void CopyBase(TPNGObject& picture, const std::wstring& name, int scale) {
    static SRWLOCK lock = SRWLOCK_INIT;
    static std::wstring decodedName;
    static TPNGObject decoded;
    const std::wstring wanted = NameAtScale(name, scale);
    AcquireSRWLockExclusive(&lock);
    try {
        if (wanted != decodedName) {
            TPNGObject fresh;  // stays empty when the scale has no such picture
            LoadResourcePicture(fresh, wanted);
            decoded.Assign(fresh);
            decodedName = wanted;
        }
        picture.Assign(decoded);
    } catch (...) {
        ReleaseSRWLockExclusive(&lock);
        throw;
    }
    ReleaseSRWLockExclusive(&lock);
}

// The picture `name` as made for `scale`; stays empty when it was not made.
void LoadMadePicture(TPNGObject& picture, const wchar_t* name, int scale) {
    for (const DrawnAsDifference& packed : kDrawnAsDifference) {
        if (std::wcscmp(name, packed.base) == 0) return CopyBase(picture, name, scale);
        if (std::wcscmp(name, packed.page) != 0) continue;
        TPNGObject difference;
        LoadResourcePicture(difference, NameAtScale(name, scale));
        if (difference.Empty()) return;
        CopyBase(picture, packed.base, scale);
        picture.AddDifference(difference);
        return;
    }
    LoadResourcePicture(picture, NameAtScale(name, scale));
}

std::uint32_t BigEndian32(const unsigned char* bytes) {
    return std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 | std::uint32_t{bytes[2]} << 8 | bytes[3];
}

// A PNG's signature, then length, type, data and CRC-32 of each chunk up
// to IEND, within the data.
bool IsWholePng(std::string_view data) {
    static constexpr unsigned char kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
    if (data.size() < sizeof kSignature || std::memcmp(bytes, kSignature, sizeof kSignature) != 0) return false;
    std::size_t at = sizeof kSignature;
    while (data.size() - at >= 12) {
        const std::uint32_t length = BigEndian32(bytes + at);
        if (length > data.size() - at - 12) return false;
        const unsigned char* type = bytes + at + 4;
        const uLong crc = crc32(crc32(0, nullptr, 0), type, static_cast<uInt>(length + 4));
        if (crc != BigEndian32(type + 4 + length)) return false;
        if (std::memcmp(type, "IEND", 4) == 0) return true;
        at += 12 + length;
    }
    return false;
}

bool IsScaleOf(int scale, int dpi) { return scale * kDesignDpi == dpi * 100; }
}  // namespace

void LoadPicture(TPNGObject& picture, const wchar_t* name, int dpi) {
    for (const int scale : kMadeScales) {
        if (!IsScaleOf(scale, dpi)) continue;
        LoadMadePicture(picture, name, scale);
        if (!picture.Empty()) return;
    }
    int source = kMadeScales[std::size(kMadeScales) - 1];
    for (const int scale : kMadeScales) {
        if (scale * kDesignDpi >= dpi * 100) {
            source = scale;
            break;
        }
    }
    TPNGObject design;
    LoadMadePicture(design, name, 100);
    LoadMadePicture(picture, name, source);
    if (picture.Empty()) picture.Assign(design);
    if (!design.Empty()) picture.ScaleTo(ScaleToDpi(design.Width(), dpi), ScaleToDpi(design.Height(), dpi));
}

ButtonPictures::ButtonPictures(const wchar_t* baseName, int dpi) {
    const std::wstring base = baseName;
    LoadPicture(normal, (base + L"_NORMAL").c_str(), dpi);
    LoadPicture(over, (base + L"_OVER").c_str(), dpi);
    LoadPicture(down, (base + L"_DOWN").c_str(), dpi);
    LoadPicture(disabled, (base + L"_DISABLED").c_str(), dpi);
}

void CheckEmbeddedPictures() {
    for (const std::wstring& name : vx::win::ResourceNames()) {
        if (IsWholePng(vx::win::ResourceData(name.c_str()))) continue;
        std::string ascii;
        for (const wchar_t c : name) ascii += c < 0x80 ? static_cast<char>(c) : '?';
        throw EPNGError("picture " + ascii + " is damaged");
    }
}
