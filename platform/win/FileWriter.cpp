#include "platform/win/FileWriter.h"

#include <windows.h>

#include "platform/TextCp936.h"
#include "platform/win/LinkSafe.h"
#include "platform/win/DurableFiles.h"
#include "platform/win/LongPath.h"
#include "platform/win/SystemError.h"

namespace vx::win {

namespace {
// A new file below `top`, never written through a link (see LinkSafe.h).
HANDLE CreateForWriting(const std::string& top, const std::string& path) {
    LinkSafeResult result;
    UniqueHandle file =
        CreateFileBelow(top.empty() ? std::wstring() : ExtendedPath936(top), ExtendedPath936(path), result);
    if (!file) SetLastError(result.error ? result.error : ERROR_ACCESS_DENIED);
    return file.release();
}

// A full drive stops the whole run; any other failure is the file's own.
[[noreturn]] void ThrowWriteError(const std::string& what, DWORD error) {
    if (error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL) throw DiskFullError(what, SystemErrorText(error));
    throw FileWriteError(what, SystemErrorText(error));
}
}  // namespace

FileWriter::FileWriter(const std::string& path, std::uint64_t finalSize, const std::string& top)
    : path_(path), file_(CreateForWriting(top, path)) {
    if (!file_) ThrowWriteError("Cannot create file \"" + path + "\"", GetLastError());
    if (finalSize > 0) {
        FILE_END_OF_FILE_INFO end{};
        end.EndOfFile.QuadPart = static_cast<LONGLONG>(finalSize);
        // Only a hint: a file system that refuses it still takes the writes.
        SetFileInformationByHandle(file_.get(), FileEndOfFileInfo, &end, sizeof end);
    }
}

void FileWriter::Write(const void* data, std::size_t length) {
    const auto* bytes = static_cast<const char*>(data);
    while (length > 0) {
        const DWORD chunk = length > (1u << 30) ? (1u << 30) : static_cast<DWORD>(length);
        DWORD written = 0;
        if (!WriteFile(file_.get(), bytes, chunk, &written, nullptr) || written == 0)
            ThrowWriteError("Cannot write file \"" + path_ + "\"", GetLastError());
        bytes += written;
        length -= written;
    }
}

void FileWriter::SetLastWriteTime(std::uint32_t dosDateTime) {
    FILETIME local{}, utc{};
    if (DosDateTimeToFileTime(static_cast<WORD>(dosDateTime >> 16), static_cast<WORD>(dosDateTime & 0xFFFF), &local) &&
        LocalFileTimeToFileTime(&local, &utc))
        SetFileTime(file_.get(), nullptr, nullptr, &utc);
}

void FileWriter::Flush() {
    if (!FlushFileBuffers(file_.get())) ThrowWriteError("Cannot write file \"" + path_ + "\"", GetLastError());
}

void FileWriter::Close() {
    if (!CloseHandle(file_.release())) throw FileWriteError("Cannot close file \"" + path_ + "\"", SystemErrorText(GetLastError()));
}

void WriteWholeFile(const std::string& path, const std::string& content, const std::string& top) {
    const std::wstring topWide = top.empty() ? std::wstring() : ExtendedPath936(top);
    if (const DWORD error = ReplaceFileDurably(ExtendedPath936(path), content.data(), content.size(), topWide))
        ThrowWriteError("Cannot write file \"" + path + "\"", error);
}

}  // namespace vx::win
