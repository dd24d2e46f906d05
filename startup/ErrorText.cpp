#include "startup/ErrorText.h"

#include "base/PackageError.h"

namespace {
constexpr char kDamagedPackage[] = "安装文件已损坏或不完整，请重新下载安装程序。";
}

std::string UserErrorText(const std::exception& error) {
    if (dynamic_cast<const vx::PackageError*>(&error))
        return std::string(kDamagedPackage) + "\r\n\r\n(" + error.what() + ")";
    return error.what();
}
