#pragma once
#include <stdexcept>

namespace vx {

// A file or folder that cannot be written; an install reports it per entry.
class FileWriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace vx
