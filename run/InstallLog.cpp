#include "run/InstallLog.h"

#include "platform/TextCp936.h"

namespace vx {

namespace {

constexpr std::string_view kSeparator = " | ";
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";  // editors then read the Chinese texts right

// One event per line: line breaks inside a text become blanks.
std::string OneLine(std::string_view text) {
    std::string line;
    for (const char c : text) {
        if (c == '\r') continue;
        line += c == '\n' ? ' ' : c;
    }
    return line;
}

std::string Join(std::initializer_list<std::string_view> parts) {
    std::string text;
    for (const std::string_view part : parts) {
        if (!text.empty()) text += kSeparator;
        text += part;
    }
    return text;
}

}  // namespace

void InstallLog::Open(std::unique_ptr<LogOutput> output, Clock clock) {
    output_ = std::move(output);
    clock_ = std::move(clock);
    if (output_) output_->Append(kUtf8Mark);
}

void InstallLog::Line(std::string_view cp936Text) { LineUtf8(Cp936ToUtf8(OneLine(cp936Text))); }

void InstallLog::LineUtf8(std::string_view utf8Text) {
    if (!output_) return;
    output_->Append(clock_() + std::string(kSeparator) + OneLine(utf8Text) + "\r\n");
}

void InstallLog::NoteUtf8(std::string_view what, std::string_view utf8Detail) {
    LineUtf8(Cp936ToUtf8(what) + std::string(kSeparator) + std::string(utf8Detail));
}

void InstallLog::Note(std::string_view what, std::string_view detail) {
    Line(detail.empty() ? std::string(what) : Join({what, detail}));
}

void InstallLog::FileFailed(std::string_view path, std::string_view systemError) {
    Line(Join({"file FAILED", path, systemError}));
}

void InstallLog::LinkSaved(std::string_view link, std::string_view target) {
    Line(Join({"link", link, std::string("-> ") + std::string(target)}));
}

void InstallLog::RegistryValue(std::string_view key, std::string_view name, std::string_view value) {
    Line(Join({"registry", std::string(key) + " : " + std::string(name), std::string(value)}));
}

void InstallLog::ProgramStarted(std::string_view file, std::string_view parameters) {
    Line(Join({"program started", file, std::string("parameters: ") + std::string(parameters)}));
}

void InstallLog::ProgramFailed(std::string_view file, std::string_view parameters, std::string_view systemError) {
    Line(Join({"program start FAILED", file, std::string("parameters: ") + std::string(parameters), systemError}));
}

void InstallLog::Message(std::string_view caption, std::string_view text, bool shown) {
    Line(Join({shown ? "message shown" : "message (silent, not shown)", caption, text}));
}

void InstallLog::Exit(ExitCode code) {
    Line(Join({"exit code", std::to_string(static_cast<int>(code)), ExitCodeMeaning(code)}));
}

}  // namespace vx
