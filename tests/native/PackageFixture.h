#pragma once
// Builds small packages in memory for the reader tests.
#include <sstream>
#include <string>
#include <vector>

#include "base/ByteSource.h"
#include "engine/package/PackageWriter.h"

namespace vx::test {

inline PackageInput File(std::string name, std::string content, std::uint32_t stamp = 0x41696A3A) {
    PackageInput input;
    input.name = std::move(name);
    input.dir = "/build/product";
    input.size = content.size();
    input.stamp = stamp;
    input.content = std::move(content);
    return input;
}

inline std::vector<PackageInput> SampleFiles() {
    return {File("VazErevor.exe", "MZ main program"), File("empty.dat", ""),
            File("data\\maps\\one.map", std::string(5000, 'x')), File("config.ini", "[a]\r\nb=1\r\n")};
}

// A fake executable image followed by the package.
inline std::string SetupBytes(const std::vector<PackageInput>& files, const PackageOptions& options = {},
                              const std::string& stub = std::string(1000, 'S')) {
    std::ostringstream out;
    out << stub;
    WritePackage(out, files, options);
    return out.str();
}

inline MemoryByteSource Source(const std::string& bytes) {
    return MemoryByteSource(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

}  // namespace vx::test
