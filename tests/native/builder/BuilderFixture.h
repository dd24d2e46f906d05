#pragma once
// A scratch folder with a bare stub and a source folder, a fixed time zone,
// and the command line run in-process.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "../PeImage.h"
#include "base/ByteSource.h"
#include "engine/package/PackageLayout.h"
#include "tools/setup-package/CommandLine.h"

namespace vx::test {

namespace fs = std::filesystem;

// 2012-11-20 16:55:16 in the fixture's zone (UTC+8); as a DOS stamp 1098155752.
inline constexpr std::time_t kSampleTime = 1353401716;
inline constexpr std::uint32_t kSampleStamp = 1098155752;

inline std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct RunResult {
    int code = 0;
    std::string out, err;
};

class BuilderFixture : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("TZ", "CST-8", 1);
        tzset();
        std::random_device random;
        root_ = fs::temp_directory_path() / ("setup-package-test-" + std::to_string(random()));
        fs::create_directories(root_ / "src");
        fs::create_directories(root_ / "out");
        stub_ = root_ / "Install.exe";
        WriteFile(stub_, StubBytes());
    }
    void TearDown() override { fs::remove_all(root_); }

    static std::string StubBytes() { return SetupStubImage(); }

    // Writes a file, by default with the sample modification time.
    static void WriteFile(const fs::path& path, const std::string& bytes, std::time_t mtime = kSampleTime) {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
        fs::last_write_time(path, std::chrono::file_clock::from_sys(std::chrono::system_clock::from_time_t(mtime)));
    }
    void WriteSource(const std::string& relative, const std::string& bytes) { WriteFile(root_ / "src" / relative, bytes); }

    static RunResult Run(std::vector<std::string> args) {
        std::ostringstream out, err;
        RunResult result;
        result.code = vx::tool::RunCommandLine(args, out, err);
        result.out = out.str();
        result.err = err.str();
        return result;
    }

    // The release most tests build: their folders hold no main program with
    // a version, so they name one.
    static constexpr char kRelease[] = "1.2.1122.0";
    static std::vector<std::string> WithRelease(std::vector<std::string> args) {
        if (std::find(args.begin(), args.end(), "--version") == args.end())
            args.insert(args.begin() + 1, {"--version", kRelease});
        return args;
    }

    RunResult Build(std::vector<std::string> extra = {}) {
        std::vector<std::string> args = {"build", "--stub", stub_, "--from", Src(), "--out", Out()};
        args.insert(args.end(), extra.begin(), extra.end());
        return Run(WithRelease(args));
    }

    std::string Src() const { return (root_ / "src").string(); }
    std::string Out() const { return (root_ / "out" / "Setup.exe").string(); }
    bool OutFolderEmpty() const { return fs::is_empty(root_ / "out"); }
    // Changes the last byte of Out()'s payload stream: the stream no longer
    // proves good, but only once it has been inflated to its end.
    void DamageLastPayloadByte() const {
        std::string damaged = ReadBytes(Out());
        {
            StdioByteSource source(Out());
            const auto location = LocatePackage(source);
            const std::uint64_t last = location.PayloadOffset() + location.PayloadLength() - 1;
            damaged[last] = static_cast<char>(damaged[last] ^ 0x55);
        }
        WriteFile(Out(), damaged);
    }

    fs::path root_;
    fs::path stub_;
};

}  // namespace vx::test
