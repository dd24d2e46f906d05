#include <iconv.h>

#include <cerrno>

#include "platform/TextCp936.h"

namespace vx {

namespace {

class Converter {
public:
    Converter(const char* to, const char* from) : handle_(iconv_open(to, from)) {}
    ~Converter() {
        if (handle_ != reinterpret_cast<iconv_t>(-1)) iconv_close(handle_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts the whole text; on an unconvertible sequence either fails or,
    // with a replacement, emits it and skips one byte.
    std::optional<std::string> Run(std::string_view text, const char* replacement) {
        if (handle_ == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
        std::string out;
        char buffer[4096];
        char* in = const_cast<char*>(text.data());
        std::size_t inLeft = text.size();
        while (inLeft > 0) {
            char* outPtr = buffer;
            std::size_t outLeft = sizeof buffer;
            const std::size_t r = iconv(handle_, &in, &inLeft, &outPtr, &outLeft);
            out.append(buffer, outPtr - buffer);
            if (r == static_cast<std::size_t>(-1) && errno != E2BIG) {
                if (!replacement) return std::nullopt;
                out += replacement;
                ++in;
                --inLeft;
                iconv(handle_, nullptr, nullptr, nullptr, nullptr);
            }
        }
        return out;
    }

private:
    iconv_t handle_;
};

}  // namespace

std::optional<std::string> Utf8ToCp936(std::string_view utf8) {
    return Converter("CP936", "UTF-8").Run(utf8, nullptr);
}

std::string Cp936ToUtf8(std::string_view cp936) {
    return Converter("UTF-8", "CP936").Run(cp936, "\xEF\xBF\xBD").value_or(std::string{});
}

std::u16string Cp936ToUtf16(std::string_view cp936) {
    // Two bytes per unit, little-endian; a byte iconv cannot read becomes U+FFFD.
    const std::string bytes = Converter("UTF-16LE", "CP936").Run(cp936, "\xFD\xFF").value_or(std::string{});
    std::u16string units(bytes.size() / 2, u'\0');
    for (std::size_t i = 0; i < units.size(); ++i)
        units[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                         static_cast<unsigned char>(bytes[2 * i + 1]) << 8);
    return units;
}

}  // namespace vx
