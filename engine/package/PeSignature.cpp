// A signed setup program carries its Authenticode certificate table after the
// package, preceded by the signer's zero padding. The PE security directory
// says where that table starts; the package ends before the padding.
#include <cstring>

#include "engine/package/PackageLayout.h"

namespace vx {

namespace {

bool ReadBytes(ByteSource& source, std::uint64_t offset, void* buffer, std::size_t length) {
    if (offset > source.Size() || length > source.Size() - offset) return false;
    source.ReadAt(offset, buffer, length);
    return true;
}

std::uint32_t Le32(const unsigned char* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// The certificate table's file offset, or 0 when the file is not a signed PE.
std::uint64_t CertificateTableOffset(ByteSource& source) {
    unsigned char dos[64];
    if (!ReadBytes(source, 0, dos, sizeof dos) || dos[0] != 'M' || dos[1] != 'Z') return 0;
    const std::uint64_t pe = Le32(dos + 0x3C);
    unsigned char header[24 + 2];
    if (!ReadBytes(source, pe, header, sizeof header) || std::memcmp(header, "PE\0\0", 4) != 0) return 0;
    const unsigned magic = header[24] | (header[25] << 8);
    const std::uint64_t optional = pe + 24;
    std::uint64_t directories = 0;
    if (magic == 0x10B) directories = optional + 96;
    else if (magic == 0x20B) directories = optional + 112;
    else return 0;
    unsigned char security[8];
    if (!ReadBytes(source, directories + 4 * 8, security, sizeof security)) return 0;
    const std::uint64_t offset = Le32(security);
    const std::uint64_t size = Le32(security + 4);
    if (offset == 0 || size == 0 || offset + size > source.Size()) return 0;
    return offset;
}

}  // namespace

std::uint64_t FindPackageEnd(ByteSource& source) {
    std::uint64_t end = CertificateTableOffset(source);
    if (end == 0) return source.Size();
    // Skip the alignment padding the signer put in front of the table. The
    // package's last byte is a digit, never zero.
    for (int padding = 0; padding < 8 && end > 0; ++padding) {
        unsigned char byte = 0;
        source.ReadAt(end - 1, &byte, 1);
        if (byte != 0) break;
        --end;
    }
    return end;
}

}  // namespace vx
