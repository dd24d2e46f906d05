#pragma once
// The standard output and error of a command-line program, taking UTF-8
// text. On Windows a console is given the text as UTF-16 (WriteConsoleW), so
// every character shows right whatever the console's code page; output
// redirected to a file or a pipe gets the UTF-8 bytes. On Linux these are
// std::cout and std::cerr.
#include <ostream>

namespace vx {

std::ostream& ConsoleOut();
std::ostream& ConsoleErr();  // unbuffered, like std::cerr

// True when the standard error is a terminal (a console on Windows).
bool ErrorIsTerminal();

}  // namespace vx
