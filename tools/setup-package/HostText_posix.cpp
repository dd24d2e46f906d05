#include "tools/setup-package/HostText.h"

#include "platform/TextCp936.h"

namespace vx::tool {

std::optional<std::string> HostToCp936(const HostString& text) { return Utf8ToCp936(text); }

std::filesystem::path Cp936ToPath(std::string_view component) { return Cp936ToUtf8(component); }

std::string Display(const std::filesystem::path& path) { return path.native(); }

std::string DisplayCp936(std::string_view cp936) { return Cp936ToUtf8(cp936); }

HostString Widen(std::string_view ascii) { return HostString(ascii); }

}  // namespace vx::tool
