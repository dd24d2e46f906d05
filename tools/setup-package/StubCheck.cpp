#include "tools/setup-package/StubCheck.h"

#include <cstdint>
#include <string_view>

namespace vx::tool {

namespace {

constexpr std::uint16_t kMachineAmd64 = 0x8664;
constexpr std::uint16_t kPe32PlusMagic = 0x20B;
constexpr std::uint16_t kGuiSubsystem = 2;
constexpr std::uint16_t kExecutableImage = 0x0002;
constexpr std::uint16_t kDll = 0x2000;

std::uint32_t Le(const std::string& bytes, std::size_t at, int width) {
    std::uint32_t value = 0;
    for (int i = width - 1; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// UTF-16LE bytes of ASCII text, built at run time so that this program's
// own bytes never hold the texts looked for.
std::string Utf16(const std::string& ascii) {
    std::string text;
    for (const char c : ascii) text += std::string{c, '\0'};
    return text;
}

// The bytes of the resource section; empty when there is none. Only for a
// program WhyNotASetupStub accepted (its section table lies inside it).
std::string_view ResourceSection(const std::string& bytes) {
    const std::uint32_t pe = Le(bytes, 0x3C, 4);
    const std::uint32_t sections = Le(bytes, pe + 6, 2);
    const std::size_t table = pe + 24 + Le(bytes, pe + 20, 2);
    for (std::uint32_t i = 0; i < sections; ++i) {
        const std::size_t header = table + 40 * i;
        if (bytes.compare(header, 6, std::string(".rsrc\0", 6)) == 0)
            return std::string_view(bytes).substr(Le(bytes, header + 20, 4), Le(bytes, header + 16, 4));
    }
    return {};
}

std::string MachineName(std::uint16_t machine) {
    switch (machine) {
        case 0x014C: return "32-bit x86 (i386)";
        case 0xAA64: return "ARM64";
        case 0x01C4: return "ARM";
        case 0x0200: return "Itanium";
        default: {
            char text[32];
            std::snprintf(text, sizeof text, "machine 0x%04X", machine);
            return text;
        }
    }
}

}  // namespace

std::string StubVersionText() { return Utf16(std::string("VEvored") + " Setup"); }

std::string WhyNotASetupStub(const std::string& bytes) {
    if (bytes.empty()) return "the file is empty";
    if (bytes.size() < 0x40 || bytes.compare(0, 2, "MZ") != 0) return "not a Windows program";
    const std::uint32_t pe = Le(bytes, 0x3C, 4);
    if (pe > bytes.size() || bytes.size() - pe < 24 || bytes.compare(pe, 4, std::string("PE\0\0", 4)) != 0)
        return "not a Windows program (no PE header)";
    const auto machine = static_cast<std::uint16_t>(Le(bytes, pe + 4, 2));
    if (machine != kMachineAmd64)
        return "a Windows program for " + MachineName(machine) + ", not the x86-64 setup program";
    const std::uint32_t sections = Le(bytes, pe + 6, 2);
    const std::uint32_t optionalSize = Le(bytes, pe + 20, 2);
    const auto characteristics = static_cast<std::uint16_t>(Le(bytes, pe + 22, 2));
    if ((characteristics & kDll) || !(characteristics & kExecutableImage)) return "a DLL, not the setup program";
    const std::size_t optional = pe + 24;
    if (optionalSize < 70 || bytes.size() - optional < optionalSize) return "the program's headers are cut short";
    if (Le(bytes, optional, 2) != kPe32PlusMagic) return "not a 64-bit program";
    if (Le(bytes, optional + 68, 2) != kGuiSubsystem)
        return "a console program (setup-package.exe is one), not the setup program";
    const std::size_t table = optional + optionalSize;
    if (bytes.size() < table + 40 * static_cast<std::size_t>(sections)) return "the program's headers are cut short";
    for (std::uint32_t i = 0; i < sections; ++i) {
        const std::size_t header = table + 40 * i;
        const std::uint32_t rawSize = Le(bytes, header + 16, 4), rawAt = Le(bytes, header + 20, 4);
        if (static_cast<std::uint64_t>(rawAt) + rawSize > bytes.size())
            return "the file is cut short (a section ends at byte " + std::to_string(std::uint64_t{rawAt} + rawSize) +
                   ", the file has " + std::to_string(bytes.size()) + "): an incomplete copy or download";
    }
    if (ResourceSection(bytes).find(StubVersionText()) == std::string_view::npos)
        return "an x86-64 program, but not the setup program (its version text is not \"VEvored Setup\")";
    return {};
}

bool IsUpdateOnlyStub(const std::string& bytes) {
    return ResourceSection(bytes).find(Utf16(std::string("VEvored Setup") + ", updates only")) != std::string_view::npos;
}

bool CarriesWizardPictures(const std::string& bytes) {
    return ResourceSection(bytes).find(Utf16(std::string("BG_") + "WELCOME")) != std::string_view::npos;
}

}  // namespace vx::tool
