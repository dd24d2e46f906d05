#include "tools/setup-package/HostText.h"

#include "platform/TextCp936.h"

namespace vx::tool {

std::optional<std::string> HostToCp936(const HostString& text) { return WideToCp936(text); }

std::filesystem::path Cp936ToPath(std::string_view component) { return Cp936ToWide(component); }

std::string Display(const std::filesystem::path& path) {
    const std::wstring& wide = path.native();
    std::string text;
    for (std::size_t i = 0; i < wide.size();) {
        // A surrogate pair is one character.
        const std::size_t length = (wide[i] >= 0xD800 && wide[i] <= 0xDBFF && i + 1 < wide.size()) ? 2 : 1;
        text += WideToCp936(wide.substr(i, length)).value_or("?");
        i += length;
    }
    return text;
}

std::string DisplayCp936(std::string_view cp936) { return std::string(cp936); }

HostString Widen(std::string_view ascii) { return HostString(ascii.begin(), ascii.end()); }

}  // namespace vx::tool
