#include "base/IniText.h"

#include <vector>

#include "base/AnsiText.h"

namespace vx {

namespace {

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// The name of a "[name]" line, or false.
bool SectionName(std::string_view line, std::string_view& name) {
    line = Trimmed(line);
    if (line.empty() || line.front() != '[') return false;
    const std::size_t close = line.find(']');
    name = Trimmed(line.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
    return true;
}

std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

}  // namespace

std::string SetIniValue(std::string_view text, std::string_view section, std::string_view key,
                        std::string_view value) {
    const auto lines = Lines(text);
    const std::string entry = std::string(key) + "=" + std::string(value);
    std::size_t insertAt = lines.size();  // after the section's last non-blank line
    bool inSection = false, found = false, replaced = false;
    std::vector<std::string> out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string_view name;
        if (SectionName(lines[i], name)) {
            inSection = SameAsciiNoCase(name, section) && !found;
            if (inSection) {
                found = true;
                insertAt = i + 1;
            }
        } else if (inSection && !replaced) {
            const std::string_view line = Trimmed(lines[i]);
            const std::size_t equals = line.find('=');
            if (equals != std::string_view::npos && SameAsciiNoCase(Trimmed(line.substr(0, equals)), key)) {
                out.push_back(entry);
                replaced = true;
                continue;
            }
            if (!line.empty()) insertAt = i + 1;
        }
        out.emplace_back(lines[i]);
    }
    if (!replaced) {
        if (found) out.insert(out.begin() + static_cast<std::ptrdiff_t>(insertAt), entry);
        else {
            out.push_back("[" + std::string(section) + "]");
            out.push_back(entry);
        }
    }
    std::string result;
    for (const auto& line : out) result += line + "\r\n";
    return result;
}

}  // namespace vx
