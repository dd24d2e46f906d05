#include "tools/setup-package/FolderScan.h"

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <map>
#include <system_error>

#include "base/AnsiText.h"
#include "engine/package/PackageLayout.h"
#include "engine/package/WindowsNames.h"
#include "tools/setup-package/FileStamp.h"
#include "tools/setup-package/ToolErrors.h"
#include "tools/setup-package/VisibleText.h"

namespace vx::tool {

namespace fs = std::filesystem;

namespace {

using Char = HostString::value_type;

// A continuation unit of the host's text: a UTF-8 trailing byte or a UTF-16
// low surrogate, which belongs to the character before it.
bool IsContinuation(Char c) {
    if constexpr (sizeof(Char) == 1) return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
    else return static_cast<unsigned long>(c) - 0xDC00 <= 0x3FF;
}

// The first character code page 936 cannot write, for the message.
std::string FirstCharacterOutsideCp936(const HostString& name) {
    for (std::size_t i = 0; i < name.size();) {
        std::size_t end = i + 1;
        while (end < name.size() && IsContinuation(name[end])) ++end;
        const HostString character = name.substr(i, end - i);
        if (!HostToCp936(character)) return Display(fs::path(character));
        i = end;
    }
    return {};
}

// Why a file or folder name cannot go into a package; empty when it can.
// Checked on the host text, where "|" and quotes cannot hide in the second
// byte of a double-byte character.
std::string NameProblem(const HostString& name) {
    for (const auto c : name) {
        if (static_cast<unsigned long>(c) < 0x20)
            return "the name holds a control character, which Windows does not allow in file names";
        if (c == '"' || c == '\'') return "the name contains a quote, which the package's manifest cannot carry";
        if (c == '|') return "the name contains \"|\", the package's field separator";
        switch (c) {
            case '<': case '>': case ':': case '/': case '\\': case '?': case '*':
                return std::string("the name contains \"") + static_cast<char>(c) +
                       "\", which Windows does not allow in file names";
            default:
                break;
        }
    }
    if (!HostToCp936(name))
        return "the name has a character outside code page 936 (\"" + FirstCharacterOutsideCp936(name) +
               "\"), the text of package names";
    return {};
}

// Files only a version-control system or a file manager wants.
bool IsHousekeepingName(const HostString& name) {
    for (const char* known : {".git", ".gitignore", ".gitattributes", ".svn", ".hg", ".DS_Store", "Thumbs.db"})
        if (name == Widen(known)) return true;
    return false;
}

bool GlobAt(const HostString& pattern, std::size_t p, const HostString& text, std::size_t t) {
    while (p < pattern.size()) {
        if (pattern[p] == '*') {
            for (std::size_t from = t; from <= text.size(); ++from)
                if (GlobAt(pattern, p + 1, text, from)) return true;
            return false;
        }
        if (t == text.size() || (pattern[p] != '?' && pattern[p] != text[t])) return false;
        ++p;
        ++t;
    }
    return t == text.size();
}

std::string SystemText(const std::error_code& error) { return error.message(); }

std::vector<std::string> WindowsNameRefusals(const std::vector<PackageInput>& files);

class Scanner {
public:
    Scanner(const fs::path& root, const ScanOptions& options) : root_(root), options_(options) {
        if (!options.output.empty()) {
            const fs::path output = fs::absolute(options.output).lexically_normal();
            outputFolder_ = output.parent_path();
            outputName_ = output.filename().native();
        }
    }

    void Folder(const fs::path& folder, const fs::path& relative) {
        std::error_code error;
        const bool holdsOutput = !outputFolder_.empty() && fs::equivalent(folder, outputFolder_, error);
        fs::directory_iterator it(folder, error);
        if (error) return Refuse(folder, "cannot open the folder: " + SystemText(error));
        bool empty = true;
        for (; it != fs::directory_iterator(); it.increment(error)) {
            empty = false;
            Entry(*it, relative / it->path().filename(), holdsOutput);
        }
        if (error) return Refuse(folder, "cannot read the folder: " + SystemText(error));
        if (empty && !relative.empty())
            result_.warnings.push_back(Display(folder) +
                                       ": the empty folder is not packed (a package carries files; the setup makes"
                                       " the folders of the files it installs)");
    }

    // Every refused name at once, before anything is compressed.
    ScanResult Finish() {
        for (auto& refusal : WindowsNameRefusals(result_.files)) refusals_.push_back(std::move(refusal));
        if (!refusals_.empty()) {
            if (refusals_.size() == 1) throw CommandFailed(refusals_.front());
            std::string text = "cannot pack " + CountOf(refusals_.size(), "file", "files") + ":";
            for (const auto& refusal : refusals_) text += "\n  " + refusal;
            throw CommandFailed(text);
        }
        return std::move(result_);
    }

private:
    void Refuse(const fs::path& path, const std::string& why) {
        refusals_.push_back(VisibleText(Display(path)) + ": " + why);
    }
    void Warn(const fs::path& path, const std::string& what) {
        result_.warnings.push_back(VisibleText(Display(path)) + ": " + what);
    }

    bool Excluded(const fs::path& relative) const {
        const HostString name = relative.filename().native();
        const HostString path = relative.generic_string<Char>();
        for (const auto& pattern : options_.excludes) {
            const bool whole = pattern.find('/') != HostString::npos;
            if (GlobMatches(pattern, whole ? path : name)) return true;
        }
        return false;
    }

    bool IsOwnOutput(const HostString& name) const {
        return name == outputName_ || name.rfind(outputName_ + Widen(".partial-"), 0) == 0;
    }

    void Entry(const fs::directory_entry& entry, const fs::path& relative, bool holdsOutput) {
        const fs::path& path = entry.path();
        const HostString name = path.filename().native();
        if (Excluded(relative)) return;
        if (holdsOutput && IsOwnOutput(name))
            return Warn(path, "left out: the build's own output or what an interrupted build left behind");
        std::error_code error;
        const auto status = entry.symlink_status(error);
        if (error) return Refuse(path, "cannot read its attributes: " + SystemText(error));
        if (fs::is_symlink(status))
            return Warn(path, "a symbolic link, skipped (links are never followed: copy what it points to into"
                              " the folder)");
        if (const auto problem = NameProblem(name); !problem.empty()) return Refuse(path, problem);
        if (IsHousekeepingName(name))
            Warn(path, "packed, though players do not need it (leave it out with --exclude " + Display(fs::path(name)) +
                           ")");
        if (fs::is_directory(status)) return Folder(path, relative);
        if (!fs::is_regular_file(status)) return Refuse(path, "not a regular file (a device, pipe or socket)");
        File(entry, relative);
    }

    void File(const fs::directory_entry& entry, const fs::path& relative) {
        const fs::path& path = entry.path();
        PackageInput input;
        for (const auto& component : relative)
            input.name += (input.name.empty() ? "" : "\\") + *HostToCp936(component.native());
        input.dir = kNeutralFolderField;
        std::error_code error;
        input.size = entry.file_size(error);
        if (error) return Refuse(path, "cannot read its size: " + SystemText(error));
        if (input.size > static_cast<std::uint64_t>(kMaxLength)) return Refuse(path, "the file is 2 GiB or larger");
        const auto time = entry.last_write_time(error);
        if (error) return Refuse(path, "cannot read its modification time: " + SystemText(error));
        if (IsBeforeEarliestStamp(time)) {
            input.stamp = EarliestStamp();
            Warn(path, "dated before 1980: packed with 1980-01-01 00:00:00, the earliest time a package holds");
        } else if (const auto stamp = DosStampOf(time)) {
            input.stamp = *stamp;
        } else {
            return Refuse(path, "its modification time is 2044 or later, which a package cannot carry");
        }
        // Found now, not half-way through the compression.
        errno = 0;
        if (!std::ifstream(path, std::ios::binary))
            return Refuse(path, "cannot open it for reading: " + SystemText(std::error_code(errno, std::generic_category())));
        input.content = path;
        result_.files.push_back(std::move(input));
    }

    fs::path root_;
    const ScanOptions& options_;
    fs::path outputFolder_;
    HostString outputName_;
    std::vector<std::string> refusals_;
    ScanResult result_;
};

// Every name Windows could not hold as it is, and every pair Windows would
// take for one file.
std::vector<std::string> WindowsNameRefusals(const std::vector<PackageInput>& files) {
    std::vector<std::string> refusals;
    for (const auto& file : files)
        if (const std::string problem = WindowsNameProblem(file.name); !problem.empty())
            refusals.push_back(DisplayCp936(file.name) + ": " + problem);
    std::vector<std::string> names;
    for (const auto& file : files) names.push_back(file.name);
    for (const auto& clash : FindNameClashes(names)) {
        const std::string first = DisplayCp936(files[clash.first].name);
        const std::string second = DisplayCp936(files[clash.second].name);
        refusals.push_back(first + " and " + second +
                           (clash.fileAndFolder ? ": a file and a folder whose names Windows takes for one"
                                                : ": names that differ only in letter case would be one file on Windows"));
    }
    return refusals;
}

}  // namespace

bool GlobMatches(const HostString& pattern, const HostString& text) { return GlobAt(pattern, 0, text, 0); }

ScanResult ScanFolder(const fs::path& folder, const ScanOptions& options) {
    std::error_code error;
    const auto status = fs::status(folder, error);
    if (!fs::exists(status))
        throw CommandFailed(Display(folder) + ": no such folder" + (error ? " (" + SystemText(error) + ")" : ""));
    if (!fs::is_directory(status)) throw CommandFailed(Display(folder) + ": a file, not a folder; --from names the folder to pack");

    Scanner scanner(folder, options);
    scanner.Folder(folder, {});
    ScanResult result = scanner.Finish();
    auto& files = result.files;
    if (files.empty()) throw CommandFailed(Display(folder) + ": the folder holds no files");

    std::sort(files.begin(), files.end(),
              [](const PackageInput& a, const PackageInput& b) { return a.name < b.name; });
    return result;
}

}  // namespace vx::tool
