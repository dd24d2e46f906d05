#include "run/InstallLog.h"

#include <gtest/gtest.h>

using vx::InstallLog;

namespace {

class StringOutput : public vx::LogOutput {
public:
    explicit StringOutput(std::string& bytes) : bytes_(bytes) {}
    void Append(std::string_view utf8) override { bytes_ += utf8; }

private:
    std::string& bytes_;
};

InstallLog OpenLog(std::string& bytes) {
    InstallLog log;
    log.Open(std::make_unique<StringOutput>(bytes), [] { return std::string("2026-12-16 18:10:01.234"); });
    return log;
}

}  // namespace

// Events before the log is opened are dropped, not kept for later.
TEST(InstallLog, WritesNothingUntilOpened) {
    InstallLog log;
    log.FileWritten("C:\\a.txt");
    log.Exit(vx::ExitCode::Failed);
    EXPECT_FALSE(log.IsOpen());
    std::string bytes;
    log.Open(std::make_unique<StringOutput>(bytes), [] { return std::string("2026-12-16 18:10:01.234"); });
    log.FileWritten("C:\\b.txt");
    EXPECT_EQ(bytes, "\xEF\xBB\xBF" "2026-12-16 18:10:01.234 | file written | C:\\b.txt\r\n");
}

TEST(InstallLog, OneUtf8LinePerEventWithTheTime) {
    std::string bytes;
    InstallLog log = OpenLog(bytes);
    // Code page 936 in: "说明.txt", and a system text "拒绝访问。".
    log.FileWritten("D:\\My Games\\ZORozizir\\\xCB\xB5\xC3\xF7.txt");
    log.FileFailed("D:\\g\\one.map", "\xBE\xDC\xBE\xF8\xB7\xC3\xCE\xCA\xA1\xA3 (error 5)");
    log.Message("\xCF\xB5\xCD\xB3\xCC\xE1\xCA\xBE", "line one\r\nline two", false);
    log.Exit(vx::ExitCode::BadCommandLine);
    EXPECT_EQ(bytes,
              "\xEF\xBB\xBF"
              "2026-12-16 18:10:01.234 | file written | D:\\My Games\\ZORozizir\\说明.txt\r\n"
              "2026-12-16 18:10:01.234 | file FAILED | D:\\g\\one.map | 拒绝访问。 (error 5)\r\n"
              "2026-12-16 18:10:01.234 | message (silent, not shown) | 系统提示 | line one line two\r\n"
              "2026-12-16 18:10:01.234 | exit code | 5 | bad command line or refused folder\r\n");
}

// Texts of the system that code page 936 cannot write (a command line, a
// user's folder) go in as UTF-8, unchanged; a failed start says why.
TEST(InstallLog, SystemTextsStayWholeAndFailedStartsSayWhy) {
    std::string bytes;
    InstallLog log = OpenLog(bytes);
    log.NoteUtf8("setup program started", "\"C:\\Users\\Bj\xC3\xB6rn S\xC3\xB8ren\\Setup.exe\" /S\r\n");
    log.ProgramFailed("C:\\g\\VazErevor.exe", "start", "\xD5\xD2\xB2\xBB\xB5\xBD (error 2)");
    EXPECT_EQ(bytes,
              "\xEF\xBB\xBF"
              "2026-12-16 18:10:01.234 | setup program started | \"C:\\Users\\Bj\xC3\xB6rn S\xC3\xB8ren\\Setup.exe\" /S \r\n"
              "2026-12-16 18:10:01.234 | program start FAILED | C:\\g\\VazErevor.exe | parameters: start | 找不到 (error 2)\r\n");
}
