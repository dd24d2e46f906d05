#include <unistd.h>

#include <iostream>

#include "platform/Console.h"

namespace vx {

std::ostream& ConsoleOut() { return std::cout; }

std::ostream& ConsoleErr() { return std::cerr; }

bool ErrorIsTerminal() { return isatty(STDERR_FILENO) == 1; }

}  // namespace vx
