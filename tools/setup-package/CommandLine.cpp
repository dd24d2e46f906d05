#include "tools/setup-package/CommandLine.h"

#include <filesystem>
#include <functional>
#include <map>

#include "tools/setup-package/Commands.h"
#include "tools/setup-package/ToolErrors.h"

namespace vx::tool {

namespace fs = std::filesystem;

const char kHelpText[] =
    "Usage:\n"
    "  setup-package build --stub Install.exe --from DIR --out Setup.exe [--mode D] [--tag t01:VALUE ...]\n"
    "  setup-package list Setup.exe\n"
    "  setup-package verify Setup.exe\n"
    "  setup-package extract Setup.exe DIR [--force]\n"
    "\n"
    "build    copies the bare setup program and appends a package of every regular file\n"
    "         under DIR (sub-folders included). Names are relative to DIR with \"\\\" between\n"
    "         folders, in code page 936; files are packed in the order of these name bytes\n"
    "         (unsigned byte order), the same on every system. --mode D (one digit) adds the\n"
    "         marker \"YXZQAZFS:D\"; each --tag adds an item to the tag block, in the order\n"
    "         given. The output appears only when complete.\n"
    "list     prints the marker, the tags and each file: size, time stamp, name.\n"
    "verify   inflates the whole payload and checks it against the manifest.\n"
    "extract  writes the files below DIR with their time stamps; DIR must be empty or\n"
    "         absent unless --force is given.\n"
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

void Build(Arguments& args, std::ostream& out, std::ostream& err) {
    BuildRequest request;
    while (!args.Done()) {
        const HostString option = args.Next("option");
        if (option == Widen("--stub")) request.stub = args.Next("value of --stub");
        else if (option == Widen("--from")) request.from = args.Next("value of --from");
        else if (option == Widen("--out")) request.out = args.Next("value of --out");
        else if (option == Widen("--mode")) request.modeDigit = ModeDigit(args.Next("value of --mode"));
        else if (option == Widen("--tag")) request.tags.push_back(args.Next("value of --tag"));
        else throw UsageError("build: unknown argument " + Display(fs::path(option)));
    }
    if (request.stub.empty() || request.from.empty() || request.out.empty())
        throw UsageError("build needs --stub, --from and --out");
    BuildSetup(request, out, err);
}

void Extract(Arguments& args, std::ostream& out) {
    std::vector<fs::path> paths;
    bool force = false;
    while (!args.Done()) {
        if (args.IsOption()) {
            const HostString option = args.Next("option");
            if (option != Widen("--force")) throw UsageError("extract: unknown option " + Display(fs::path(option)));
            force = true;
        } else {
            paths.emplace_back(args.Next("path"));
        }
    }
    if (paths.size() != 2) throw UsageError("extract needs the setup file and a target folder");
    ExtractPackage(paths[0], paths[1], force, out);
}

template <typename Command>
void OneFile(Arguments& args, std::ostream& out, const char* name, Command command) {
    const fs::path setup = args.Next("setup file");
    if (!args.Done()) throw UsageError(std::string(name) + " takes exactly one setup file");
    command(setup, out);
}

}  // namespace

int RunCommandLine(const std::vector<HostString>& argList, std::ostream& out, std::ostream& err) {
    Arguments args(argList);
    try {
        const HostString command = args.Next("command (try --help)");
        if (command == Widen("--help") || command == Widen("-h") || command == Widen("help")) out << kHelpText;
        else if (command == Widen("build")) Build(args, out, err);
        else if (command == Widen("list")) OneFile(args, out, "list", ListPackage);
        else if (command == Widen("verify")) OneFile(args, out, "verify", VerifyPackage);
        else if (command == Widen("extract")) Extract(args, out);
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
