// A signed setup program carries its Authenticode certificate table after the
// package: the signer pads the file with zeros to a multiple of 8 bytes, then
// appends the table, itself padded with zeros to a multiple of 8. The PE
// security directory says where the table starts and how long it is.
//
// Only a table that ends the file is the signature to step over. A stub that
// was signed before the package was appended still names its own table, which
// then lies in the middle of the file, in front of the package.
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

struct TableRange {
    std::uint64_t offset = 0;
    std::uint64_t size = 0;
};

// The range the security directory names, or an empty range when the file is
// not a PE image or names no table.
TableRange SecurityDirectory(ByteSource& source) {
    unsigned char dos[64];
    if (!ReadBytes(source, 0, dos, sizeof dos) || dos[0] != 'M' || dos[1] != 'Z') return {};
    const std::uint64_t pe = Le32(dos + 0x3C);
    unsigned char header[24 + 2];
    if (!ReadBytes(source, pe, header, sizeof header) || std::memcmp(header, "PE\0\0", 4) != 0) return {};
    const unsigned magic = header[24] | (header[25] << 8);
    const std::uint64_t optional = pe + 24;
    std::uint64_t directories = 0;
    if (magic == 0x10B) directories = optional + 96;
    else if (magic == 0x20B) directories = optional + 112;
    else return {};
    unsigned char security[8];
    if (!ReadBytes(source, directories + 4 * 8, security, sizeof security)) return {};
    const TableRange range{Le32(security), Le32(security + 4)};
    if (range.offset == 0 || range.size == 0) return {};
    return range;
}

bool AllZero(ByteSource& source, std::uint64_t from, std::uint64_t to) {
    for (; from < to; ++from) {
        unsigned char byte = 0;
        source.ReadAt(from, &byte, 1);
        if (byte != 0) return false;
    }
    return true;
}

// True when the table, with at most its zero padding to a multiple of 8
// bytes, reaches exactly to the end of the file.
bool EndsTheFile(ByteSource& source, const TableRange& table) {
    const std::uint64_t size = source.Size();
    if (table.offset > size || table.size > size - table.offset) return false;
    const std::uint64_t end = table.offset + table.size;
    if (end == size) return true;
    const std::uint64_t padded = (end + 7) / 8 * 8;
    return padded == size && AllZero(source, end, size);
}

}  // namespace

bool HasCertificateTable(ByteSource& source) {
    const TableRange table = SecurityDirectory(source);
    return table.size != 0 && table.offset <= source.Size() && table.size <= source.Size() - table.offset;
}

std::uint64_t FindPackageEnd(ByteSource& source) {
    const TableRange table = SecurityDirectory(source);
    if (table.size == 0 || !EndsTheFile(source, table)) return source.Size();
    // Step back over the signer's padding in front of the table (0 to 7 zero
    // bytes). The package's last byte is a digit, never zero.
    std::uint64_t end = table.offset;
    for (int padding = 0; padding < 7 && end > 0; ++padding) {
        unsigned char byte = 0;
        source.ReadAt(end - 1, &byte, 1);
        if (byte != 0) break;
        --end;
    }
    return end;
}

}  // namespace vx
