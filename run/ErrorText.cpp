#include "run/ErrorText.h"

#include "base/FileWriteError.h"
#include "base/PackageError.h"
#include "engine/UpdateStaging.h"

#include <new>

namespace {
constexpr char kDamagedPackage[] = "安装文件已损坏或不完整，请重新下载安装程序。";
constexpr char kNoSpace[] = "磁盘空间不足，请清理磁盘或选择其他安装目录。";
constexpr char kNothingChanged[] = "安装没有完成，已安装的文件没有改动。";
constexpr char kFileInUse[] = "文件正被其他程序使用，无法替换：";
constexpr char kNoMemory[] = "内存不足，安装没有完成。";
constexpr char kCloseAndRetry[] = "请关闭使用它的程序后重新安装。";
}

std::string NoSpaceText(const std::string& detail) { return std::string(kNoSpace) + "\r\n\r\n(" + detail + ")"; }

std::string UserErrorText(const std::exception& error) {
    if (const auto* notTheBase = dynamic_cast<const vx::NotTheBaseError*>(&error))
        return std::string(kNotTheBaseText) + "\r\n\r\n(" + notTheBase->what() + ")";
    if (dynamic_cast<const vx::PackageError*>(&error))
        return std::string(kDamagedPackage) + "\r\n\r\n(" + error.what() + ")";
    if (dynamic_cast<const vx::DiskFullError*>(&error))
        return std::string(kNoSpace) + "\r\n" + kNothingChanged + "\r\n\r\n(" + error.what() + ")";
    if (dynamic_cast<const std::bad_alloc*>(&error)) return kNoMemory;
    if (const auto* inUse = dynamic_cast<const vx::FileInUseError*>(&error))
        return std::string(kFileInUse) + "\r\n" + inUse->Path() + "\r\n" + kNothingChanged + kCloseAndRetry +
               "\r\n\r\n(" + inUse->SystemText() + ")";
    return error.what();
}
