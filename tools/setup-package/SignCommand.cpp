#include "tools/setup-package/SignCommand.h"

#include <cstdlib>

#include "tools/setup-package/ToolErrors.h"

#ifndef _WIN32
#include <sys/wait.h>
#endif

namespace vx::tool {

namespace {

HostString Quoted(const std::filesystem::path& file) {
    const HostString path = file.native();
#ifdef _WIN32
    // cmd: a path cannot contain a quote, so plain double quotes hold it.
    return L"\"" + path + L"\"";
#else
    // sh: single quotes hold anything but a single quote, which is closed,
    // escaped and reopened.
    std::string quoted = "'";
    for (const char c : path) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
#endif
}

}  // namespace

HostString SignCommandLine(const HostString& command, const std::filesystem::path& file) {
    const HostString placeholder = Widen("%1");
    const HostString quoted = Quoted(file);
    HostString line;
    for (std::size_t at = 0; at < command.size();) {
        if (command.compare(at, placeholder.size(), placeholder) == 0) {
            line += quoted;
            at += placeholder.size();
        } else {
            line += command[at++];
        }
    }
    return line;
}

void RunSignCommand(const HostString& command, const std::filesystem::path& file) {
    const HostString line = SignCommandLine(command, file);
#ifdef _WIN32
    // _wsystem runs "cmd /c"; the outer quotes keep cmd from stripping those
    // of the command itself.
    const int status = _wsystem((L"\"" + line + L"\"").c_str());
    const bool ran = status != -1;
    const int code = status;
#else
    const int status = std::system(line.c_str());
    const bool ran = status != -1 && WIFEXITED(status);
    const int code = ran ? WEXITSTATUS(status) : -1;
#endif
    if (!ran) throw CommandFailed("--sign-command could not be run: " + Display(std::filesystem::path(line)));
    if (code != 0)
        throw CommandFailed("--sign-command failed with exit code " + std::to_string(code) +
                            "; no setup file was written");
}

}  // namespace vx::tool
