#include "tools/setup-package/SignCommand.h"

#include <system_error>

#include "tools/setup-package/ToolErrors.h"

namespace vx::tool {

namespace fs = std::filesystem;

namespace {

// Where a %1 stands in the shell's quoting.
enum class Quoting { None, Single, Double };

struct References {
    HostString bare, inSingle, inDouble;
};

References PathReferences() {
#ifdef _WIN32
    const HostString variable = L"%" + Widen(kSignFileVariable) + L"%";
    return {L"\"" + variable + L"\"", L"", variable};  // cmd knows no single quotes
#else
    return {"\"$1\"", "'\"$1\"'", "${1}"};
#endif
}

}  // namespace

void CheckSignablePath(const fs::path& out) {
#ifdef _WIN32
    if (fs::absolute(out).native().find(L'%') != std::wstring::npos)
        throw CommandFailed(Display(out) +
                            ": with --sign-command the output's path may not hold \"%\" (cmd could read it as "
                            "a variable); choose another name or folder");
#else
    (void)out;
#endif
}

HostString SignScript(const HostString& command) {
    const References references = PathReferences();
#ifdef _WIN32
    // cmd: "^" escapes outside double quotes only; no single quotes.
    const auto escape = L'^';
    const bool singleQuotes = false, escapesInDouble = false;
#else
    const auto escape = '\\';
    const bool singleQuotes = true, escapesInDouble = true;
#endif
    Quoting quoting = Quoting::None;
    HostString script;
    for (std::size_t at = 0; at < command.size(); ++at) {
        const auto c = command[at];
        if (c == '%' && at + 1 < command.size() && command[at + 1] == '1') {
            script += quoting == Quoting::None ? references.bare
                      : quoting == Quoting::Single ? references.inSingle
                                                   : references.inDouble;
            ++at;
            continue;
        }
        script += c;
        const bool escapes = quoting == Quoting::None || (quoting == Quoting::Double && escapesInDouble);
        if (c == escape && escapes && at + 1 < command.size()) {
            script += command[++at];  // an escaped character changes no quoting
        } else if (c == '"' && quoting != Quoting::Single) {
            quoting = quoting == Quoting::Double ? Quoting::None : Quoting::Double;
        } else if (c == '\'' && singleQuotes && quoting != Quoting::Double) {
            quoting = quoting == Quoting::Single ? Quoting::None : Quoting::Single;
        }
    }
    return script;
}

// Removes what the signer left named after the file (its ".signed" copy, a
// backup): scratch files of an unfinished signing. Links go as links.
void RemoveSignerScratch(const fs::path& file) {
    const HostString prefix = file.filename().native();
    std::error_code error;
    for (fs::directory_iterator it(file.parent_path(), error), end; !error && it != end; it.increment(error)) {
        const HostString name = it->path().filename().native();
        if (name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0) {
            std::error_code ignored;
            fs::remove(it->path(), ignored);
        }
    }
}

}  // namespace vx::tool
