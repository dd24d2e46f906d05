// Real mouse and keyboard input for another process's windows, reading back
// what the screen shows, and PNG files for pictures and screenshots.
#include <wincodec.h>

#include <cstdlib>
#include <stdexcept>

#include "InputTimes.h"
#include "WinTestSupport.h"
#include "platform/win/Handles.h"

namespace vx::test {

namespace {

void Check(HRESULT result, const char* what) {
    if (FAILED(result)) throw std::runtime_error(std::string("imaging failed: ") + what);
}

// Input is queued for the window's thread at once; this waits until that
// thread is back at its message loop, so a busy program is never raced by
// the next step. What the input did is for the caller to wait for.
void Settle(HWND window) { RoundTrip(window); }

// The top-level window under the cursor, or the one keyboard input goes to.
HWND WindowUnderCursor() {
    POINT cursor{};
    GetCursorPos(&cursor);
    HWND window = WindowFromPoint(cursor);
    return window ? GetAncestor(window, GA_ROOT) : nullptr;
}

InputTimes g_times;  // of the whole run: double clicks pair across tests
POINT g_cursor{};  // where this test put the cursor last (screen)

// 0..65535 across the screen, rounded up so that the system's conversion
// back lands on `pixel` itself.
LONG Normalized(int pixel, int screenSize) {
    return static_cast<LONG>((static_cast<LONGLONG>(pixel) * 65536 + screenSize - 1) / screenSize);
}

// A button event at the place this test last put the cursor. Under Wine a
// cursor move made here also reaches the program as the X server's pointer
// motion, which the program takes whenever it next reads its X events; a
// button event without a place would be taken wherever such a late motion
// left the cursor.
void SendMouse(DWORD flags, DWORD time) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.time = time;
    input.mi.dwFlags = flags | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    input.mi.dx = Normalized(g_cursor.x, GetSystemMetrics(SM_CXSCREEN));
    input.mi.dy = Normalized(g_cursor.y, GetSystemMetrics(SM_CYSCREEN));
    SendInput(1, &input, sizeof input);
}

void QueueMove(HWND window, int x, int y) {
    POINT target{x, y};
    ClientToScreen(window, &target);
    MoveCursorTo({target.x - 6, target.y - 3});
    MoveCursorTo(target);
}

void QueuePress() { SendMouse(MOUSEEVENTF_LEFTDOWN, g_times.SeparatePress()); }

void QueueRelease() { SendMouse(MOUSEEVENTF_LEFTUP, g_times.Now()); }

INPUT KeyInput(WORD virtualKey, wchar_t character, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = character ? 0 : virtualKey;
    input.ki.wScan = character;
    input.ki.dwFlags = (character ? KEYEVENTF_UNICODE : 0) | (up ? KEYEVENTF_KEYUP : 0);
    return input;
}

void SendKeys(std::vector<INPUT> inputs) {
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    Settle(GetForegroundWindow());
}

BOOL CALLBACK CollectDialog(HWND window, LPARAM context) {
    auto* scan = reinterpret_cast<std::pair<DWORD, std::vector<HWND>>*>(context);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == scan->first && IsWindowVisible(window) && ClassName(window) == L"#32770")
        scan->second.push_back(window);
    return TRUE;
}

struct DescendantSearch {
    std::wstring className;
    HWND found = nullptr;
};

BOOL CALLBACK MatchDescendant(HWND window, LPARAM context) {
    auto* search = reinterpret_cast<DescendantSearch*>(context);
    if (ClassName(window) != search->className) return TRUE;
    search->found = window;
    return FALSE;
}

}  // namespace

void RoundTrip(HWND window) {
    if (!window) return;
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 30000, &ignored);
}

HWND FindDescendant(HWND parent, const std::wstring& className) {
    DescendantSearch search{className};
    EnumChildWindows(parent, &MatchDescendant, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::vector<HWND> ProcessDialogs(DWORD processId) {
    std::pair<DWORD, std::vector<HWND>> scan{processId, {}};
    EnumWindows(&CollectDialog, reinterpret_cast<LPARAM>(&scan));
    return scan.second;
}

bool WaitUntil(const std::function<bool()>& done, DWORD timeoutMs) {
    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    for (;;) {
        if (done()) return true;
        if (GetTickCount64() > deadline) return false;
        Sleep(50);
    }
}

void MoveCursorTo(POINT screen) {
    g_cursor = screen;
    SetCursorPos(screen.x, screen.y);
}

void MoveMouse(HWND window, int x, int y) {
    QueueMove(window, x, y);
    Settle(window);
}

void MouseDown() {
    QueuePress();
    Settle(WindowUnderCursor());
}

void MouseUp() {
    HWND window = WindowUnderCursor();
    QueueRelease();
    Settle(window);
}

void ClickAt(HWND window, int x, int y) {
    QueueClickAt(window, x, y);
    Settle(window);
}

void QueueClickAt(HWND window, int x, int y) {
    QueueMove(window, x, y);
    QueuePress();
    QueueRelease();
}

void PressKey(WORD virtualKey) { SendKeys({KeyInput(virtualKey, 0, false), KeyInput(virtualKey, 0, true)}); }

void QueueKeyPress(WORD virtualKey) {
    INPUT keys[] = {KeyInput(virtualKey, 0, false), KeyInput(virtualKey, 0, true)};
    SendInput(2, keys, sizeof(INPUT));
}

void PressKeyWith(WORD modifier, WORD virtualKey) {
    SendKeys({KeyInput(modifier, 0, false), KeyInput(virtualKey, 0, false), KeyInput(virtualKey, 0, true),
              KeyInput(modifier, 0, true)});
}

void TypeText(const std::wstring& text) {
    for (wchar_t character : text) SendKeys({KeyInput(0, character, false), KeyInput(0, character, true)});
}

Pixels CaptureScreen(const RECT& area) {
    Pixels pixels;
    pixels.width = area.right - area.left;
    pixels.height = area.bottom - area.top;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = pixels.width;
    info.bmiHeader.biHeight = -pixels.height;  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (memory && bitmap) {
        HGDIOBJ old = SelectObject(memory, bitmap);
        BitBlt(memory, 0, 0, pixels.width, pixels.height, screen, area.left, area.top, SRCCOPY);
        GdiFlush();
        const auto* words = static_cast<const std::uint32_t*>(bits);
        pixels.rgb.assign(words, words + static_cast<std::size_t>(pixels.width) * pixels.height);
        for (std::uint32_t& pixel : pixels.rgb) pixel &= 0x00FFFFFF;
        SelectObject(memory, old);
    }
    if (bitmap) DeleteObject(bitmap);
    if (memory) DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    if (pixels.rgb.empty()) throw std::runtime_error("cannot capture the screen");
    return pixels;
}

Pixels CaptureClient(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    return CaptureScreen({origin.x, origin.y, origin.x + client.right, origin.y + client.bottom});
}

namespace {
// Reading a picture needs COM on the calling thread, which the thread that
// takes a debugged program's notes has not set up.
struct ComOnThisThread {
    const bool started = SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED));
    ~ComOnThisThread() {
        if (started) CoUninitialize();
    }
};
}  // namespace

Pixels LoadPng(const fs::path& file) {
    const ComOnThisThread com;
    vx::win::ComPtr<IWICImagingFactory> factory;
    Check(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                           factory.put_void()),
          "factory");
    vx::win::ComPtr<IWICBitmapDecoder> decoder;
    Check(factory->CreateDecoderFromFilename(file.c_str(), nullptr, GENERIC_READ, WICDecodeMetadataCacheOnDemand,
                                             decoder.put()),
          "open");
    vx::win::ComPtr<IWICBitmapFrameDecode> frame;
    Check(decoder->GetFrame(0, frame.put()), "frame");
    vx::win::ComPtr<IWICFormatConverter> converter;
    Check(factory->CreateFormatConverter(converter.put()), "converter");
    Check(converter->Initialize(frame.get(), GUID_WICPixelFormat32bppPBGRA, WICBitmapDitherTypeNone, nullptr, 0,
                                WICBitmapPaletteTypeCustom),
          "convert");
    UINT width = 0, height = 0;
    Check(converter->GetSize(&width, &height), "size");
    Pixels pixels;
    pixels.width = static_cast<int>(width);
    pixels.height = static_cast<int>(height);
    pixels.rgb.resize(static_cast<std::size_t>(width) * height);
    Check(converter->CopyPixels(nullptr, width * 4, static_cast<UINT>(pixels.rgb.size() * 4),
                                reinterpret_cast<BYTE*>(pixels.rgb.data())),
          "pixels");
    pixels.alpha.reserve(pixels.rgb.size());
    for (std::uint32_t& pixel : pixels.rgb) {
        pixels.alpha.push_back(static_cast<std::uint8_t>(pixel >> 24));
        pixel &= 0x00FFFFFF;
    }
    return pixels;
}

void SavePng(const Pixels& pixels, const fs::path& file) {
    fs::create_directories(file.parent_path());
    vx::win::ComPtr<IWICImagingFactory> factory;
    Check(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                           factory.put_void()),
          "factory");
    vx::win::ComPtr<IWICStream> stream;
    Check(factory->CreateStream(stream.put()), "stream");
    Check(stream->InitializeFromFilename(file.c_str(), GENERIC_WRITE), "file");
    vx::win::ComPtr<IWICBitmapEncoder> encoder;
    Check(factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, encoder.put()), "encoder");
    Check(encoder->Initialize(stream.get(), WICBitmapEncoderNoCache), "initialise");
    vx::win::ComPtr<IWICBitmapFrameEncode> frame;
    Check(encoder->CreateNewFrame(frame.put(), nullptr), "new frame");
    Check(frame->Initialize(nullptr), "frame");
    Check(frame->SetSize(pixels.width, pixels.height), "size");
    WICPixelFormatGUID format = GUID_WICPixelFormat32bppBGRA;
    Check(frame->SetPixelFormat(&format), "format");
    if (format != GUID_WICPixelFormat32bppBGRA) throw std::runtime_error("PNG encoder refuses 32-bit BGRA");
    std::vector<std::uint32_t> rows = pixels.rgb;
    for (std::uint32_t& pixel : rows) pixel |= 0xFF000000;  // opaque
    Check(frame->WritePixels(pixels.height, pixels.width * 4, static_cast<UINT>(rows.size() * 4),
                             reinterpret_cast<BYTE*>(rows.data())),
          "write");
    Check(frame->Commit(), "commit frame");
    Check(encoder->Commit(), "commit");
}

bool Near(std::uint32_t a, std::uint32_t b, int tolerance) {
    for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > tolerance)
            return false;
    return true;
}

}  // namespace vx::test
