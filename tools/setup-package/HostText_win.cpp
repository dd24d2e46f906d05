#include "tools/setup-package/HostText.h"

#include "platform/TextCp936.h"

namespace vx::tool {

std::optional<std::string> HostToCp936(const HostString& text) { return WideToCp936(text); }

std::filesystem::path Cp936ToPath(std::string_view component) { return Cp936ToWide(component); }

std::string Display(const std::filesystem::path& path) { return WideToUtf8(path.native()); }

std::string DisplayCp936(std::string_view cp936) { return Cp936ToUtf8(cp936); }

HostString Widen(std::string_view ascii) { return HostString(ascii.begin(), ascii.end()); }

}  // namespace vx::tool
