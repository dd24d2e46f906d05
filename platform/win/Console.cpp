#include <windows.h>

#include <algorithm>
#include <streambuf>
#include <string>

#include "platform/Console.h"
#include "platform/TextCp936.h"

namespace vx {

namespace {

bool IsConsole(HANDLE handle) {
    DWORD mode = 0;
    return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) != 0;
}

// The length of the text up to its last complete UTF-8 character: a
// character split across two writes is converted whole.
std::size_t CompleteUtf8(const std::string& text) {
    std::size_t i = text.size();
    std::size_t back = 0;
    while (i > 0 && back < 4 && (static_cast<unsigned char>(text[i - 1]) & 0xC0) == 0x80) --i, ++back;
    if (i == 0) return text.size();
    const auto lead = static_cast<unsigned char>(text[i - 1]);
    const std::size_t need = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    return back + 1 < need ? i - 1 : text.size();
}

class ConsoleBuffer final : public std::streambuf {
public:
    explicit ConsoleBuffer(DWORD which) : handle_(GetStdHandle(which)), console_(IsConsole(handle_)) {}
    ~ConsoleBuffer() override { Send(true); }

protected:
    int_type overflow(int_type c) override {
        if (c != traits_type::eof()) pending_ += static_cast<char>(c);
        if (pending_.size() >= 4096) Send(false);
        return traits_type::not_eof(c);
    }
    std::streamsize xsputn(const char* text, std::streamsize length) override {
        pending_.append(text, static_cast<std::size_t>(length));
        if (pending_.size() >= 4096) Send(false);
        return length;
    }
    int sync() override {
        Send(true);
        return 0;
    }

private:
    void Send(bool all) {
        const std::size_t length = all ? pending_.size() : CompleteUtf8(pending_);
        if (length == 0 || handle_ == nullptr || handle_ == INVALID_HANDLE_VALUE) return;
        if (console_) {
            const std::wstring wide = Utf8ToWide(std::string_view(pending_).substr(0, length));
            for (std::size_t done = 0; done < wide.size();) {
                DWORD wrote = 0;
                const auto chunk = static_cast<DWORD>(std::min<std::size_t>(wide.size() - done, 8192));
                if (!WriteConsoleW(handle_, wide.data() + done, chunk, &wrote, nullptr) || wrote == 0) break;
                done += wrote;
            }
        } else {
            for (std::size_t done = 0; done < length;) {
                DWORD wrote = 0;
                if (!WriteFile(handle_, pending_.data() + done, static_cast<DWORD>(length - done), &wrote, nullptr) ||
                    wrote == 0)
                    break;
                done += wrote;
            }
        }
        pending_.erase(0, length);
    }

    HANDLE handle_;
    bool console_;
    std::string pending_;
};

}  // namespace

std::ostream& ConsoleOut() {
    static ConsoleBuffer buffer(STD_OUTPUT_HANDLE);
    static std::ostream stream(&buffer);
    return stream;
}

std::ostream& ConsoleErr() {
    static ConsoleBuffer buffer(STD_ERROR_HANDLE);
    static std::ostream stream(&buffer);
    stream.setf(std::ios::unitbuf);
    return stream;
}

bool ErrorIsTerminal() { return IsConsole(GetStdHandle(STD_ERROR_HANDLE)); }

}  // namespace vx
