#pragma once
// The two ways a command ends early. Texts are ready for the console.
#include <stdexcept>

namespace vx::tool {

// Bad command line: exit code 2.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Refused input or a failed operation: exit code 1.
class CommandFailed : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace vx::tool
