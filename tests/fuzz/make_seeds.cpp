// Writes the committed seed inputs of the harnesses: small setup files in
// every trailer shape, made with the package writer the builder uses, and
// small PNG pictures of every colour type and bit depth (fuzz_png also
// starts from the wizard's art).
// Usage: make_seeds CORPUS_DIR  (writes CORPUS_DIR/<harness>/<name>)
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <zlib.h>

#include "engine/package/PackageWriter.h"

using namespace vx;

namespace {

PackageInput File(std::string name, std::string content) {
    PackageInput input;
    input.name = std::move(name);
    input.dir = "C:\\b";
    input.size = content.size();
    input.stamp = 0x41696A3A;
    input.content = std::move(content);
    return input;
}

std::string Setup(const std::vector<PackageInput>& files, const PackageOptions& options) {
    std::ostringstream out;
    out << "MZ stub";
    WritePackage(out, files, options);
    return out.str();
}

void Write(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string Le32(std::uint32_t value) {
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>(value >> (8 * i));
    return bytes;
}

void PutLe32(std::string& bytes, std::size_t at, std::uint32_t value) { bytes.replace(at, 4, Le32(value)); }

// A signed setup program: a minimal PE image whose security directory points
// at a certificate table after the package and the signer's zero padding.
std::string SignedSetup(const std::vector<PackageInput>& files, const PackageOptions& options) {
    const std::size_t peAt = 0x40, optionalAt = peAt + 24, securityAt = optionalAt + 96 + 4 * 8;
    std::string stub(securityAt + 8, '\0');
    stub.replace(0, 2, "MZ");
    PutLe32(stub, 0x3C, peAt);
    stub.replace(peAt, 4, std::string("PE\0\0", 4));
    stub[optionalAt] = 0x0B;  // PE32 magic 0x10B
    stub[optionalAt + 1] = 0x01;
    std::ostringstream out;
    out << stub;
    WritePackage(out, files, options);
    std::string setup = out.str();
    setup.append(8 - setup.size() % 8, '\0');
    PutLe32(setup, securityAt, static_cast<std::uint32_t>(setup.size()));
    PutLe32(setup, securityAt + 4, 16);
    return setup + std::string(16, 'C');
}

void PutBe32(std::string& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>(value >> shift);
}

void PutChunk(std::string& out, const char* type, const std::string& data) {
    PutBe32(out, static_cast<std::uint32_t>(data.size()));
    const std::string named = type + data;
    out += named;
    PutBe32(out, static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(named.data()),
                                                  static_cast<uInt>(named.size()))));
}

// A 5 x 5 picture: rows of made-up samples, row y with filter y (0 to 4),
// deflated into IDAT chunks of at most `idatSize` bytes, after the extra
// chunks (PLTE, tRNS, tEXt).
std::string Png(unsigned depth, unsigned type, const std::vector<std::pair<const char*, std::string>>& extra = {},
                std::size_t idatSize = 1 << 20) {
    const std::uint32_t side = 5;
    const unsigned channels[] = {1, 0, 3, 1, 2, 0, 4};
    const std::size_t stride = (side * channels[type] * depth + 7) / 8;
    std::string rows;
    for (std::uint32_t y = 0; y < side; ++y) {
        rows += static_cast<char>(y);
        for (std::size_t i = 0; i < stride; ++i) rows += static_cast<char>(type == 3 ? (y + i) % 2 : 37 * (y + i));
    }
    uLongf size = compressBound(static_cast<uLong>(rows.size()));
    std::string packed(size, '\0');
    compress(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(rows.data()),
             static_cast<uLong>(rows.size()));
    packed.resize(size);

    std::string out = "\x89PNG\r\n\x1A\n", header;
    PutBe32(header, side);
    PutBe32(header, side);
    header += {static_cast<char>(depth), static_cast<char>(type), 0, 0, 0};
    PutChunk(out, "IHDR", header);
    for (const auto& [name, data] : extra) PutChunk(out, name, data);
    for (std::size_t at = 0; at < packed.size(); at += idatSize) PutChunk(out, "IDAT", packed.substr(at, idatSize));
    PutChunk(out, "IEND", "");
    return out;
}

void WritePngSeeds(const std::filesystem::path& dir) {
    for (const unsigned depth : {1, 2, 4, 8, 16}) Write(dir / ("grey_" + std::to_string(depth)), Png(depth, 0));
    for (const unsigned depth : {1, 2, 4, 8}) {
        std::string palette;  // an entry for every index, so the filtered rows stay inside it
        for (unsigned i = 0; i < 3u << depth; ++i) palette += static_cast<char>(i * 7);
        Write(dir / ("palette_" + std::to_string(depth)), Png(depth, 3, {{"PLTE", palette}, {"tRNS", "\x80\x40"}}));
    }
    for (const unsigned depth : {8, 16}) {
        const std::string suffix = "_" + std::to_string(depth);
        Write(dir / ("rgb" + suffix), Png(depth, 2));
        Write(dir / ("grey_alpha" + suffix), Png(depth, 4));
        Write(dir / ("rgba" + suffix), Png(depth, 6));
    }
    Write(dir / "grey_8_keyed", Png(8, 0, {{"tRNS", std::string("\0\x25", 2)}}));
    Write(dir / "rgb_16_keyed", Png(16, 2, {{"tRNS", std::string("\0\x25\0\x4A\0\x6F", 6)}}));
    Write(dir / "rgba_8_split_with_text", Png(8, 6, {{"tEXt", std::string("Title\0seed", 10)}}, 7));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_seeds CORPUS_DIR\n";
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    const std::vector<PackageInput> files = {File("a.txt", "hello hello hello"), File("e.dat", ""),
                                             File("sub\\b.bin", std::string(40, 'z'))};
    struct Shape {
        const char* name;
        PackageOptions options;
    };
    const Shape shapes[] = {
        {"none", {}},
        {"marker_only", {'2', std::nullopt}},
        {"tags", {std::nullopt, "t01:9|t03:77"}},
        {"marker_and_tags", {'1', "t01:9|t02:http://x|t03:5"}},
        {"marker_and_empty_tags", {'1', ""}},
    };
    for (const auto& shape : shapes) {
        const std::string setup = Setup(files, shape.options);
        Write(dir / "fuzz_package" / shape.name, setup);
        // The trailer harness: name length, file name, then the file.
        const std::string name = "Setup-12_345.exe";
        Write(dir / "fuzz_trailer" / shape.name, std::string(1, static_cast<char>(name.size())) + name + setup);
    }
    const std::string signedSetup = SignedSetup(files, {'1', "t01:9"});
    Write(dir / "fuzz_package" / "signed", signedSetup);
    Write(dir / "fuzz_trailer" / "signed", std::string(1, 5) + "S.exe" + signedSetup);
    Write(dir / "fuzz_trailer" / "plain_name_tags",
          std::string(1, 9) + "Setup.exe" + Setup({File("x", "y")}, {std::nullopt, "t01:9"}));

    // The manifest harness: payload size, then the manifest text.
    Write(dir / "fuzz_manifest" / "three_files",
          Le32(57) + "a.txt|C:\\b|17|1097427514\r\ne.dat|C:\\b|0|1097427514\r\nsub\\b.bin|C:\\b|40|1097427514\r\n");
    Write(dir / "fuzz_manifest" / "double_byte", Le32(3) + "\xB0\x7C" "a\\\xB0\x5C" "b.txt|C:\\b|3|1\r\n");
    Write(dir / "fuzz_manifest" / "quotes_and_breaks", Le32(0) + "'a|b'|\"c|d|0|1\n\rx||y|0\r");
    Write(dir / "fuzz_manifest" / "unsafe", Le32(1) + "..\\x|C:\\b|1|1\r\n");

    WritePngSeeds(dir / "fuzz_png");
    return 0;
}
