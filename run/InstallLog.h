#pragma once
// The install log that /LOG= asks for: one UTF-8 line per event, each with
// the local time, so a support person can read what a run did and why.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "run/ExitCodes.h"

namespace vx {

// Where the log's bytes go (a file on Windows, a string in tests).
class LogOutput {
public:
    virtual ~LogOutput() = default;
    virtual void Append(std::string_view utf8) = 0;
    // True once a write failed (a full disk): the log is cut short.
    virtual bool Broken() const { return false; }
};

class InstallLog {
public:
    // The local time as the log shows it ("2026-12-16 18:10:01.234").
    using Clock = std::function<std::string()>;

    // Until opened, the log writes nothing.
    void Open(std::unique_ptr<LogOutput> output, Clock clock);
    bool IsOpen() const { return output_ != nullptr; }
    // The log could not be written to the end.
    bool Broken() const { return output_ && output_->Broken(); }

    // Every text below is in code page 936, the program's own text.
    void Note(std::string_view what, std::string_view detail = {});
    void FileWritten(std::string_view path) { Note("file written", path); }
    void FileKept(std::string_view path) { Note("file kept", path); }
    void FileFailed(std::string_view path, std::string_view systemError);
    void LinkSaved(std::string_view link, std::string_view target);
    void RegistryValue(std::string_view key, std::string_view name, std::string_view value);
    void ProgramStarted(std::string_view file, std::string_view parameters);
    void ProgramFailed(std::string_view file, std::string_view parameters, std::string_view systemError);
    // `what` in code page 936, `utf8Detail` in UTF-8: texts of the system
    // (the command line, a user's folders) that code page 936 cannot always
    // write go into the log unchanged.
    void NoteUtf8(std::string_view what, std::string_view utf8Detail);
    // A message the run had for a person: shown as a box, or only logged.
    void Message(std::string_view caption, std::string_view text, bool shown);
    void Exit(ExitCode code);

private:
    void Line(std::string_view cp936Text);
    void LineUtf8(std::string_view utf8Text);

    std::unique_ptr<LogOutput> output_;
    Clock clock_;
};

}  // namespace vx
