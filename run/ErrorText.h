#pragma once
#include <exception>
#include <string>

// The caption of the setup program's notices, and the notice for an install
// folder it cannot use.
inline constexpr char kNoticeCaption[] = "提示信息";
inline constexpr char kBadFolderText[] = "安装路径错误，请选择！";

// The text a person is shown for an error that ended the start-up or an
// install run: a damaged package gets a plain explanation in front of the
// technical detail.
std::string UserErrorText(const std::exception& error);

// What a person is told when an update setup cannot update the installed
// copy (none, another release, or a file changed since): run the full setup.
inline constexpr char kNotTheBaseText[] =
    "已安装的 VEvored 不是此更新包所针对的版本，更新没有进行，已安装的文件没有改动。\r\n请运行完整的安装程序。";

// What a person is told when a full setup was built on the setup program
// of update setups, which has no wizard to show: nothing was installed.
inline constexpr char kNoWizardText[] =
    "此安装包是用更新专用的安装程序制作的，不带安装向导，无法显示安装界面，没有安装任何文件。\r\n请向发行方获取完整的安装包。";

// What a person is told when the install folder's drive lacks the space the
// package needs; `detail` gives the figures.
std::string NoSpaceText(const std::string& detail);
