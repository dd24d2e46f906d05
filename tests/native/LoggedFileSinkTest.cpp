#include "run/LoggedFileSink.h"

#include <gtest/gtest.h>

#include <set>

using namespace vx;

namespace {

class StringOutput : public LogOutput {
public:
    explicit StringOutput(std::string& bytes) : bytes_(bytes) {}
    void Append(std::string_view utf8) override { bytes_ += utf8; }

private:
    std::string& bytes_;
};

// A disk where some files exist, some cannot be created or replaced (in
// use) and some fail at their first write (disk full).
class Disk final : public FileSink {
public:
    std::set<std::string> existing, inUse, full;

    bool FileExists(const std::string& path) override { return existing.count(path) > 0; }
    bool FolderExists(const std::string&) override { return true; }
    void MakeFolder(const std::string&) override {}
    std::unique_ptr<OutputFile> Create(const std::string& path, std::uint64_t) override {
        if (inUse.count(path)) throw FileWriteError("Cannot create file", "sharing violation (error 32)");
        return std::make_unique<File>(full.count(path) > 0);
    }
    void WriteWholeFile(const std::string&, const std::string&) override {}
    void MakeReplaceable(const std::string& target) override {
        if (inUse.count(target)) throw FileInUseError("Cannot replace file", "sharing violation (error 32)", target);
    }
    void MoveIntoPlace(const std::string&, const std::string& target) override {
        if (inUse.count(target)) throw FileWriteError("Cannot replace file", "access denied (error 5)");
    }
    void RemoveFile(const std::string&) override {}
    std::string ReadSmallFile(const std::string&) override { return {}; }
    std::unique_ptr<ByteSource> OpenForReading(const std::string&) override { return nullptr; }
    void RemoveEmptyFolder(const std::string&) override {}
    bool MoveFolderIntoPlace(const std::string&, const std::string&, const std::vector<std::string>&) override {
        return true;
    }
    FolderContents ContentsOf(const std::string&) override { return {}; }

private:
    class File final : public OutputFile {
    public:
        explicit File(bool full) : full_(full) {}
        void Write(const void*, std::size_t) override {
            if (full_) throw FileWriteError("Cannot write file");  // no system text: the error's own
        }
        void Close(std::uint32_t) override {}

    private:
        bool full_;
    };
};

}  // namespace

TEST(LoggedFileSink, TellsTheLogWhatHappenedToEachFile) {
    std::string bytes;
    InstallLog log;
    log.Open(std::make_unique<StringOutput>(bytes), [] { return std::string("T"); });
    Disk disk;
    disk.existing = {"C:\\g\\config.ini"};
    disk.inUse = {"C:\\g\\locked.dll", "C:\\g\\running.exe"};
    disk.full = {"C:\\g\\big.pak"};
    LoggedFileSink files(disk, log);

    EXPECT_TRUE(files.FileExists("C:\\g\\config.ini"));
    EXPECT_FALSE(files.FileExists("C:\\g\\login.ini"));
    EXPECT_THROW(files.Create("C:\\g\\locked.dll", 5), FileWriteError);  // the extraction still sees it
    auto big = files.Create("C:\\g\\big.pak", 5);
    EXPECT_THROW(big->Write("x", 1), FileWriteError);
    // A temporary counts as written only once it is in place.
    auto fine = files.Create("C:\\g\\1.tmp", 1);
    fine->Write("x", 1);
    fine->Close(0);
    files.MakeReplaceable("C:\\g\\a.exe");
    EXPECT_THROW(files.MakeReplaceable("C:\\g\\running.exe"), FileInUseError);
    files.MoveIntoPlace("C:\\g\\1.tmp", "C:\\g\\a.exe");
    EXPECT_THROW(files.MoveIntoPlace("C:\\g\\2.tmp", "C:\\g\\running.exe"), FileWriteError);
    files.WriteWholeFile("C:\\g\\Install.log", "a.exe\r\n");

    EXPECT_EQ(bytes,
              "\xEF\xBB\xBF"
              "T | file kept | C:\\g\\config.ini\r\n"
              "T | file FAILED | C:\\g\\locked.dll | sharing violation (error 32)\r\n"
              "T | file FAILED | C:\\g\\big.pak | Cannot write file\r\n"
              "T | file FAILED | C:\\g\\running.exe | sharing violation (error 32)\r\n"
              "T | file written | C:\\g\\a.exe\r\n"
              "T | file FAILED | C:\\g\\running.exe | access denied (error 5)\r\n"
              "T | file written | C:\\g\\Install.log\r\n");
}
