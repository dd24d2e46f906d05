#include "tools/setup-package/FolderScan.h"

#include <algorithm>

#include "base/AnsiText.h"
#include "engine/package/PackageLayout.h"
#include "engine/package/WindowsNames.h"
#include "tools/setup-package/FileStamp.h"
#include "tools/setup-package/HostText.h"
#include "tools/setup-package/ToolErrors.h"

namespace vx::tool {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void Refuse(const fs::path& file, const std::string& why) {
    throw CommandFailed(Display(file) + ": " + why);
}

// Characters Windows cannot put in a file name, and the package's own field
// separator and quotes (checked on the host text, where they cannot hide in
// the second byte of a double-byte character).
bool HasForbiddenCharacter(const HostString& component) {
    for (const auto c : component) {
        if (static_cast<unsigned long>(c) < 0x20) return true;
        switch (c) {
            case '<': case '>': case ':': case '"': case '\'': case '/': case '\\': case '|': case '?': case '*':
                return true;
            default:
                break;
        }
    }
    return false;
}

std::string PackageName(const fs::path& file, const fs::path& relative) {
    std::string name;
    for (const auto& component : relative) {
        if (HasForbiddenCharacter(component.native()))
            Refuse(file, "the name contains a quote, \"|\" or a character Windows does not allow in file names");
        const auto converted = HostToCp936(component.native());
        if (!converted) Refuse(file, "the name cannot be written in code page 936");
        name += (name.empty() ? "" : "\\") + *converted;
    }
    return name;
}

PackageInput ScanFile(const fs::directory_entry& entry, const fs::path& folder, const std::string& dir) {
    PackageInput input;
    input.name = PackageName(entry.path(), entry.path().lexically_relative(folder));
    input.dir = dir;
    input.size = entry.file_size();
    if (input.size > static_cast<std::uint64_t>(kMaxLength)) Refuse(entry.path(), "the file is 2 GiB or larger");
    const auto stamp = DosStampOf(entry.last_write_time());
    if (!stamp) Refuse(entry.path(), "its modification time is before 1980 or after 2043, which a package cannot carry");
    input.stamp = *stamp;
    input.content = entry.path();
    return input;
}

// Every name Windows could not hold as it is, and every pair Windows would
// take for one file, all in one refusal, before anything is compressed.
void RefuseWindowsNames(const std::vector<PackageInput>& files) {
    std::string refusals;
    for (const auto& file : files)
        if (const std::string problem = WindowsNameProblem(file.name); !problem.empty())
            refusals += "\n  " + DisplayCp936(file.name) + ": " + problem;
    std::vector<std::string> names;
    for (const auto& file : files) names.push_back(file.name);
    for (const auto& clash : FindNameClashes(names)) {
        const std::string first = DisplayCp936(files[clash.first].name);
        const std::string second = DisplayCp936(files[clash.second].name);
        refusals += "\n  " + first + " and " + second +
                    (clash.fileAndFolder ? ": a file and a folder whose names Windows takes for one"
                                         : ": names that differ only in letter case would be one file on Windows");
    }
    if (!refusals.empty()) throw CommandFailed("names Windows cannot hold:" + refusals);
}

}  // namespace

std::vector<PackageInput> ScanFolder(const fs::path& folder) {
    if (!fs::is_directory(folder)) throw CommandFailed(Display(folder) + ": not a folder");
    const fs::path absolute = fs::absolute(folder).lexically_normal();
    fs::path trimmed = absolute;
    if (!trimmed.has_filename() && trimmed != trimmed.root_path()) trimmed = trimmed.parent_path();
    const auto dir = HostToCp936(trimmed.native());
    if (!dir) Refuse(folder, "the folder's path cannot be written in code page 936");
    if (trimmed.native().find_first_of(Widen("|'\"")) != HostString::npos)
        Refuse(folder, "the folder's path contains a quote or \"|\", which the manifest cannot carry");

    std::vector<PackageInput> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_directory()) continue;
        if (!entry.is_regular_file()) Refuse(entry.path(), "not a regular file");
        files.push_back(ScanFile(entry, folder, *dir));
    }
    if (files.empty()) throw CommandFailed(Display(folder) + ": the folder holds no files");

    std::sort(files.begin(), files.end(),
              [](const PackageInput& a, const PackageInput& b) { return a.name < b.name; });
    RefuseWindowsNames(files);
    return files;
}

}  // namespace vx::tool
