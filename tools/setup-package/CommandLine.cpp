#include "tools/setup-package/CommandLine.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <thread>

#include "tools/setup-package/Commands.h"
#include "tools/setup-package/UpdateCommands.h"
#include "tools/setup-package/ToolErrors.h"

namespace vx::tool {

namespace fs = std::filesystem;

const char kHelpText[] =
    "Usage:\n"
    "  setup-package build --stub Install.exe --from DIR --out Setup.exe [--version a.b.c.d] [--mode D]\n"
    "                      [--tag t01:VALUE ...] [--exclude PATTERN ...] [--jobs N] [--level 0-9] [--quiet]\n"
    "                      [--sign-command \"CMD %1\"] [--base OLD_SETUP.exe]\n"
    "  setup-package list Setup.exe\n"
    "  setup-package verify Setup.exe [--quiet]\n"
    "  setup-package extract Setup.exe DIR [--force] [--quiet] [--base OLD_SETUP.exe]\n"
    "\n"
    "build    copies the bare setup program and appends a package of every regular file\n"
    "         under DIR (sub-folders included). Names are relative to DIR with \"\\\" between\n"
    "         folders, in code page 936; files are packed in the order of these name bytes\n"
    "         (unsigned byte order), the same on every system. --mode D (one digit) adds the\n"
    "         marker \"YXZQAZFS:D\"; each --tag adds an item to the tag block, in the order\n"
    "         given. The output appears only when complete. The payload is compressed\n"
    "         in 1 MiB pieces on N threads (--jobs, default: the number of cores) at zlib\n"
    "         level --level (default 6) into one zlib stream; the output is the same\n"
    "         bytes whatever N is. --exclude PATTERN (repeatable; \"*\" and \"?\") leaves out\n"
    "         the files and folders whose name matches, or whose path below DIR matches a\n"
    "         pattern with \"/\" in it. Symbolic links are skipped with a warning. --stub must\n"
    "         be the bare x86-64 setup program; tags are t01:, t02: or t03:, each once.\n"
    "         --sign-command runs CMD through the system's shell (/bin/sh -c, cmd /c) on\n"
    "         the finished file before it takes its name; %1 stands for its absolute path,\n"
    "         which the shell gets as \"$1\" (cmd: %SETUP_PACKAGE_SIGN_FILE%), never as\n"
    "         command text. On Windows an --out path with \"%\" is refused. A failing\n"
    "         command leaves no setup file. A folder without UnInstall.exe gets\n"
    "         a warning. The setup's release, written into the setup program's version\n"
    "         resource, is the file version of DIR's VazErevor.exe, or --version a.b.c.d\n"
    "         (needed when the folder has no main program with a version). --base makes an\n"
    "         update setup: only what changed since the full setup OLD_SETUP.exe (read,\n"
    "         never changed), changed files as binary deltas; build it on Update.exe, the\n"
    "         setup program without the wizard (a full setup is refused on it).\n"
    "list     prints the release, the marker, the tags and each file: size, time stamp, name.\n"
    "verify   inflates the whole payload and checks it against the manifest.\n"
    "extract  writes the files below DIR with their time stamps; DIR must be empty or\n"
    "         absent unless --force is given.\n"
    "\n"
    "build, verify and extract show their progress on one line of the standard error\n"
    "when it is a terminal; --quiet turns it off.\n"
    "\n"
    "Exit codes: 0 done, 1 refused or failed, 2 bad command line.\n";

namespace {

// Arguments consumed front to back.
class Arguments {
public:
    explicit Arguments(const std::vector<HostString>& args) : args_(args) {}
    bool Done() const { return next_ == args_.size(); }
    const HostString& Next(const char* what) {
        if (Done()) throw UsageError(std::string("missing ") + what);
        return args_[next_++];
    }
    bool IsOption() const { return !Done() && args_[next_].rfind(Widen("--"), 0) == 0; }

private:
    const std::vector<HostString>& args_;
    std::size_t next_ = 0;
};

char ModeDigit(const HostString& text) {
    if (text.size() != 1 || text[0] < '0' || text[0] > '9')
        throw UsageError("--mode " + Display(fs::path(text)) + ": the mode must be one digit, 0 to 9");
    return static_cast<char>(text[0]);
}

VersionNumbers Release(const HostString& text) {
    const std::string shown = Display(fs::path(text));
    const auto version = ParseVersionText(shown);
    if (!version)
        throw UsageError("--version " + shown + ": a release is four numbers from 0 to 65535 joined by dots (1.2.1122.0)");
    return *version;
}

// A whole number from `lowest` to `highest`.
int Number(const HostString& text, const char* option, int lowest, int highest) {
    int value = 0;
    bool digits = !text.empty() && text.size() <= 4;
    for (const auto c : text) {
        if (c < '0' || c > '9') digits = false;
        else value = value * 10 + (c - '0');
    }
    if (!digits || value < lowest || value > highest)
        throw UsageError(std::string(option) + " " + Display(fs::path(text)) + ": must be a whole number from " +
                         std::to_string(lowest) + " to " + std::to_string(highest));
    return value;
}

HostString ExcludePattern(const HostString& pattern) {
    if (pattern.empty()) throw UsageError("--exclude needs a pattern");
    HostString normal = pattern;
    for (auto& c : normal)
        if (c == '\\') c = '/';
    while (!normal.empty() && normal.back() == '/') normal.pop_back();
    if (normal.empty()) throw UsageError("--exclude " + Display(fs::path(pattern)) + ": names nothing");
    return normal;
}

unsigned DefaultJobs() { return std::max(1u, std::thread::hardware_concurrency()); }

// Where a command draws its progress line.
struct Reporting {
    std::ostream& out;
    std::ostream& warnings;
    std::ostream* progress;  // null: no progress line
};

// An option that takes one value may be given once: a second one is more
// likely a mistake in a build script than a wish to override the first.
void Once(std::set<std::string>& given, const HostString& option) {
    const std::string name = Display(fs::path(option));
    if (!given.insert(name).second) throw UsageError("build: " + name + " is given twice");
}

void Build(Arguments& args, Reporting& report) {
    BuildRequest request;
    request.compression.jobs = DefaultJobs();
    std::set<std::string> given;
    while (!args.Done()) {
        const HostString option = args.Next("option");
        if (option != Widen("--tag") && option != Widen("--exclude")) Once(given, option);
        if (option == Widen("--stub")) request.stub = args.Next("value of --stub");
        else if (option == Widen("--from")) request.from = args.Next("value of --from");
        else if (option == Widen("--out")) request.out = args.Next("value of --out");
        else if (option == Widen("--base")) request.base = args.Next("value of --base");
        else if (option == Widen("--mode")) request.modeDigit = ModeDigit(args.Next("value of --mode"));
        else if (option == Widen("--version")) request.version = Release(args.Next("value of --version"));
        else if (option == Widen("--tag")) request.tags.push_back(args.Next("value of --tag"));
        else if (option == Widen("--exclude")) request.excludes.push_back(ExcludePattern(args.Next("value of --exclude")));
        else if (option == Widen("--jobs")) request.compression.jobs = Number(args.Next("value of --jobs"), "--jobs", 1, 1024);
        else if (option == Widen("--level")) request.compression.level = Number(args.Next("value of --level"), "--level", 0, 9);
        else if (option == Widen("--quiet")) report.progress = nullptr;
        else if (option == Widen("--sign-command")) request.signCommand = args.Next("value of --sign-command");
        else throw UsageError("build: unknown argument " + Display(fs::path(option)));
    }
    if (request.stub.empty() || request.from.empty() || request.out.empty())
        throw UsageError("build needs --stub, --from and --out");
    BuildSetup(request, report.out, report.warnings, report.progress);
}

void Extract(Arguments& args, Reporting& report) {
    std::vector<fs::path> paths;
    fs::path base;
    bool force = false;
    while (!args.Done()) {
        if (args.IsOption()) {
            const HostString option = args.Next("option");
            if (option == Widen("--force")) force = true;
            else if (option == Widen("--base")) base = args.Next("value of --base");
            else if (option == Widen("--quiet")) report.progress = nullptr;
            else throw UsageError("extract: unknown option " + Display(fs::path(option)));
        } else {
            paths.emplace_back(args.Next("path"));
        }
    }
    if (paths.size() != 2) throw UsageError("extract needs the setup file and a target folder");
    if (!base.empty())
        ExtractUpdate(paths[0], base, paths[1], force, report.out);
    else
        ExtractPackage(paths[0], paths[1], force, report.out, report.progress);
}

void List(Arguments& args, Reporting& report) {
    const fs::path setup = args.Next("setup file");
    if (!args.Done()) throw UsageError("list takes exactly one setup file");
    ListPackage(setup, report.out);
}

void Verify(Arguments& args, Reporting& report) {
    std::vector<fs::path> paths;
    while (!args.Done()) {
        if (args.IsOption()) {
            const HostString option = args.Next("option");
            if (option != Widen("--quiet")) throw UsageError("verify: unknown option " + Display(fs::path(option)));
            report.progress = nullptr;
        } else {
            paths.emplace_back(args.Next("path"));
        }
    }
    if (paths.size() != 1) throw UsageError("verify takes exactly one setup file");
    VerifyPackage(paths[0], report.out, report.progress);
}

}  // namespace

int RunCommandLine(const std::vector<HostString>& argList, std::ostream& out, std::ostream& err, bool errIsTerminal) {
    Arguments args(argList);
    Reporting report{out, err, errIsTerminal ? &err : nullptr};
    try {
        const HostString command = args.Next("command (try --help)");
        if (command == Widen("--help") || command == Widen("-h") || command == Widen("help")) out << kHelpText;
        else if (command == Widen("build")) Build(args, report);
        else if (command == Widen("list")) List(args, report);
        else if (command == Widen("verify")) Verify(args, report);
        else if (command == Widen("extract")) Extract(args, report);
        else throw UsageError("unknown command " + Display(fs::path(command)) + " (try --help)");
        out.flush();
        return 0;
    } catch (const UsageError& error) {
        err << "setup-package: " << error.what() << "\n" << "Run 'setup-package --help' for the usage.\n";
        return 2;
    } catch (const std::exception& error) {
        err << "setup-package: " << error.what() << "\n";
        return 1;
    }
}

}  // namespace vx::tool
