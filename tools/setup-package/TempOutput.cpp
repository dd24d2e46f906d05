#include "tools/setup-package/TempOutput.h"

#include <cerrno>
#include <random>
#include <system_error>

#include "tools/setup-package/HostText.h"
#include "tools/setup-package/ToolErrors.h"

namespace vx::tool {

namespace fs = std::filesystem;

namespace {

fs::path UnusedTempName(const fs::path& target) {
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        fs::path candidate = target;
        candidate += Widen(".partial-" + std::to_string(random() % 1000000));
        std::error_code error;
        if (!fs::exists(candidate, error) && !error) return candidate;
    }
    throw CommandFailed(Display(target) + ": cannot find a free temporary name next to it");
}

}  // namespace

TempOutput::TempOutput(fs::path target) : target_(std::move(target)), temp_(UnusedTempName(target_)) {
    guard_.emplace(temp_);
    errno = 0;
    stream_.open(temp_, std::ios::binary | std::ios::trunc);
    if (!stream_)
        throw CommandFailed(Display(target_) + ": cannot create the output file (tried " + Display(temp_.filename()) +
                            " next to it): " + std::error_code(errno, std::generic_category()).message());
}

TempOutput::~TempOutput() {
    if (committed_) return;
    if (stream_.is_open()) stream_.close();
    std::error_code ignored;
    fs::remove(temp_, ignored);
}

void TempOutput::Close() {
    if (!stream_.is_open()) return;
    stream_.close();
    if (!stream_) throw CommandFailed(Display(temp_) + ": cannot write the output file");
}

void TempOutput::Commit() {
    Close();
    std::error_code error;
#ifndef _WIN32
    const auto perms = fs::status(temp_, error).permissions();
    auto exec = fs::perms::none;
    if ((perms & fs::perms::owner_read) != fs::perms::none) exec |= fs::perms::owner_exec;
    if ((perms & fs::perms::group_read) != fs::perms::none) exec |= fs::perms::group_exec;
    if ((perms & fs::perms::others_read) != fs::perms::none) exec |= fs::perms::others_exec;
    if (!error) fs::permissions(temp_, exec, fs::perm_options::add, error);
    if (error) throw CommandFailed(Display(temp_) + ": cannot make the output executable (" + error.message() + ")");
#endif
    fs::rename(temp_, target_, error);
    if (error) throw CommandFailed(Display(target_) + ": cannot put the output in place (" + error.message() + ")");
    committed_ = true;
}

}  // namespace vx::tool
