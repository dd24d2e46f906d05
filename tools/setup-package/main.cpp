// setup-package: builds, lists, verifies and extracts the package at the end
// of the setup program. The logic lives in CommandLine.cpp and below.
#include <vector>

#include "platform/Console.h"
#include "tools/setup-package/CommandLine.h"

#ifdef _WIN32
// Wide entry point: arguments and paths keep every Unicode character.
int wmain(int argc, wchar_t** argv) {
#else
int main(int argc, char** argv) {
#endif
    const std::vector<vx::tool::HostString> args(argv + 1, argv + argc);
    // Messages are UTF-8; on a Windows console they are shown as wide text.
    return vx::tool::RunCommandLine(args, vx::ConsoleOut(), vx::ConsoleErr(), vx::ErrorIsTerminal());
}
