// setup-package: builds, lists, verifies and extracts the package at the end
// of the setup program. The logic lives in CommandLine.cpp and below.
#include <iostream>
#include <vector>

#include "tools/setup-package/CommandLine.h"

#ifdef _WIN32
// Wide entry point: arguments and paths keep every Unicode character.
int wmain(int argc, wchar_t** argv) {
#else
int main(int argc, char** argv) {
#endif
    const std::vector<vx::tool::HostString> args(argv + 1, argv + argc);
    return vx::tool::RunCommandLine(args, std::cout, std::cerr);
}
