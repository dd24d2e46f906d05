#include "WizardWindow.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <mutex>
#include <numeric>
#include <stdexcept>

#include <gtest/gtest.h>

namespace wizard {

using namespace vx::test;

Place DesignPlace(const std::string& name, std::size_t index) {
    static const std::string table = [] {
        const std::string script = ReadBytes((path(VX_ART_WINE) / L"render.py").make_preferred());
        const std::size_t start = script.find("\nLAYOUT = {");
        const std::size_t end = script.find("\n}", start);
        if (start == std::string::npos || end == std::string::npos)
            throw std::runtime_error("render.py has no LAYOUT table");
        return script.substr(start, end - start);
    }();
    std::size_t at = table.find("\"" + name + "\":");
    for (std::size_t i = 0; at != std::string::npos && i <= index; ++i) at = table.find('(', at + 1);
    Place place{};
    if (at == std::string::npos ||
        std::sscanf(table.c_str() + at, "(%d, %d, %d, %d)", &place.left, &place.top, &place.width, &place.height) != 4)
        throw std::runtime_error("render.py's LAYOUT gives no place for " + name);
    return place;
}

namespace {

constexpr int kPageLeft = -2;  // the page's origin in the client area
constexpr int kTolerance = 24;  // scaling and blending leave small differences

const std::array<Page, 4> kPages{Page::Welcome, Page::Options, Page::Progress, Page::Finish};

// The background pictures of the pages, as the build's artwork holds them.
const Pixels& Picture(Page page) {
    static std::map<Page, Pixels> pictures;
    auto found = pictures.find(page);
    if (found != pictures.end()) return found->second;
    static const wchar_t* const names[] = {L"bg_welcome.png", L"bg_options.png", L"bg_progress.png",
                                           L"bg_finish.png"};
    const path file = (path(VX_ART_WINE) / names[static_cast<int>(page)]).make_preferred();
    return pictures.emplace(page, LoadPng(file)).first->second;
}

bool Covered(int clientX, int clientY) {
    // Every control of every page, with a margin for hover borders.
    static const Place controls[] = {kMainButton,    kCustomButton,  kBrowseButton,  kPathEdit,
                                         kDesktopBox,    kQuickLaunchBox, kAutoStartBox, kCloseButton,
                                         kWelcomeLabel,  kProgressBar};
    const int x = clientX - kPageLeft, y = clientY;
    for (const Place& place : controls)
        if (x >= place.left - 4 && x < place.left + place.width + 4 && y >= place.top - 4 &&
            y < place.top + place.height + 4)
            return true;
    return false;
}

// The uncovered points where the page pictures differ from one another:
// where the pages can be told apart.
const std::vector<POINT>& TellingPoints(int width, int height) {
    static std::vector<POINT> points;
    if (!points.empty()) return points;
    for (int y = 2; y < height - 2; y += 3)
        for (int x = 2; x < width - 2; x += 3) {
            if (Covered(x, y)) continue;
            const int px = x - kPageLeft - 2;
            bool differ = false;
            for (Page a : kPages)
                for (Page b : kPages)
                    differ = differ || !Near(Picture(a).At(px, y), Picture(b).At(px, y), kTolerance);
            if (differ) points.push_back({x, y});
        }
    return points;
}

// Share of the telling points where the screen shows `page`'s picture, which
// lies at page position (2, 0).
double Match(const Pixels& shot, Page page) {
    const Pixels& picture = Picture(page);
    const auto& points = TellingPoints(shot.width, shot.height);
    int matches = 0;
    for (POINT point : points)
        if (Near(shot.At(point.x, point.y), picture.At(point.x - kPageLeft - 2, point.y), kTolerance)) ++matches;
    return points.empty() ? 0 : static_cast<double>(matches) / points.size();
}

}  // namespace

POINT ToClient(int pageX, int pageY) { return {pageX + kPageLeft, pageY}; }

POINT Centre(const Place& place) { return ToClient(place.left + place.width / 2, place.top + place.height / 2); }

POINT CheckMark(const Place& box) { return ToClient(box.left + 9, box.top + 3 + 10); }

void Click(HWND window, POINT client) { ClickAt(window, client.x, client.y); }

namespace {
POINT Target(HWND window, const Place& place) {
    // The close buttons reach past the window's right edge: aim at their
    // visible part.
    POINT target = Centre(place);
    RECT client{};
    GetClientRect(window, &client);
    if (target.x >= client.right - 2) target.x = client.right - 12;
    return target;
}
}  // namespace

void Click(HWND window, const Place& place) { Click(window, Target(window, place)); }

void QueueClick(HWND window, const Place& place) {
    const POINT target = Target(window, place);
    QueueClickAt(window, target.x, target.y);
}

namespace {

// The pictures of `look` in every state a pointer may leave a button in.
// (A stopped program's notes come on another thread than the script's.)
const std::vector<Pixels>& StatePictures(const std::wstring& look) {
    static std::mutex loading;
    const std::lock_guard<std::mutex> lock(loading);
    static std::map<std::wstring, std::vector<Pixels>> loaded;
    auto found = loaded.find(look);
    if (found != loaded.end()) return found->second;
    std::vector<Pixels> pictures;
    for (const wchar_t* state : {L"_normal", L"_over", L"_down"}) {
        const path file = (path(VX_ART_WINE) / (look + state + L".png")).make_preferred();
        if (vx::test::fs::exists(file)) pictures.push_back(LoadPng(file));
    }
    return loaded.emplace(look, std::move(pictures)).first->second;
}

// Where `picture` is drawn in `shot`: nearly all of its opaque pixels (a
// focus mark may cover a few) within the tolerance. It may reach past the
// right edge if most of it shows.
std::optional<RECT> FindDrawn(const Pixels& shot, const Pixels& picture) {
    std::vector<POINT> opaque;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            if (picture.Opaque(x, y)) opaque.push_back({x, y});
    if (opaque.empty()) return std::nullopt;
    // Spread over the picture (a stride prime to the count visits every
    // pixel once), so that a wrong place fails after a few pixels and a focus
    // mark's misses come scattered.
    std::size_t step = 7919;
    while (std::gcd(step, opaque.size()) != 1) ++step;
    std::vector<POINT> order;
    for (std::size_t i = 0; i < opaque.size(); ++i) order.push_back(opaque[(i * step) % opaque.size()]);
    for (int top = 0; top + picture.height <= shot.height; ++top)
        for (int left = 0; left + picture.width / 2 <= shot.width; ++left) {
            std::size_t missed = 0, seen = 0;
            for (const POINT point : order) {
                if (left + point.x >= shot.width) continue;
                ++seen;
                if (!Near(shot.At(left + point.x, top + point.y), picture.At(point.x, point.y), kTolerance) &&
                    ++missed > 4 + seen / 10)
                    break;
            }
            if (missed * 10 <= seen && seen * 2 >= opaque.size())
                return RECT{left, top, std::min(left + picture.width, shot.width), top + picture.height};
        }
    return std::nullopt;
}

POINT DrawnCentre(HWND window, const Button& button) {
    const std::optional<RECT> drawn = DrawnButton(window, button);
    if (!drawn) {
        ADD_FAILURE() << "none of the button's pictures is drawn, " << Cp936(button.looks.front()) << " first";
        return Target(window, button);
    }
    return {(drawn->left + drawn->right) / 2, (drawn->top + drawn->bottom) / 2};
}

}  // namespace

std::optional<RECT> DrawnButton(HWND window, const Button& button, DWORD timeoutMs) {
    std::optional<RECT> drawn;
    WaitUntil(
        [&] {
            const Pixels shot = CaptureClient(window);
            for (const std::wstring& look : button.looks)
                for (const Pixels& picture : StatePictures(look))
                    if ((drawn = FindDrawn(shot, picture))) return true;
            return false;
        },
        timeoutMs);
    return drawn;
}

void Click(HWND window, const Button& button) { Click(window, DrawnCentre(window, button)); }

void QueueClick(HWND window, const Button& button) {
    const POINT target = DrawnCentre(window, button);
    QueueClickAt(window, target.x, target.y);
}

const char* PageName(Page page) {
    static const char* const names[] = {"welcome", "options", "progress", "finish", "unknown"};
    return names[static_cast<int>(page)];
}

Page ShownPage(HWND window) {
    const Pixels shot = CaptureClient(window);
    Page best = Page::Unknown;
    double bestMatch = 0.9;  // leaves room for the odd blended pixel
    for (Page page : kPages) {
        const double match = Match(shot, page);
        if (match > bestMatch) best = page, bestMatch = match;
    }
    return best;
}

bool WaitForPage(HWND window, Page page, DWORD timeoutMs) {
    return WaitUntil([&] { return ShownPage(window) == page; }, timeoutMs);
}

namespace {

BOOL CALLBACK NoteUnpainted(HWND child, LPARAM unpainted) {
    if (!GetUpdateRect(child, nullptr, FALSE)) return TRUE;
    *reinterpret_cast<bool*>(unpainted) = true;
    return FALSE;
}

}  // namespace

bool WaitUntilPainted(HWND window, DWORD timeoutMs) {
    return WaitUntil(
        [&] {
            RoundTrip(window);
            bool unpainted = GetUpdateRect(window, nullptr, FALSE) != FALSE;
            if (!unpainted) EnumChildWindows(window, &NoteUnpainted, reinterpret_cast<LPARAM>(&unpainted));
            return !unpainted;
        },
        timeoutMs);
}

bool TopRowsShowPicture(HWND window, Page page) {
    const Pixels shot = CaptureClient(window);
    const Pixels& picture = Picture(page);
    // Below the rounded corners, left of the close button, every pixel.
    for (int y = 3; y < 26; ++y)
        for (int x = 3; x < 540; ++x)
            if (!Near(shot.At(x, y), picture.At(x - kPageLeft - 2, y), kTolerance)) return false;
    return true;
}

HWND PathEditWindow(HWND window) { return FindDescendant(window, L"Edit"); }

std::wstring PathText(HWND window) {
    // The EDIT window keeps its text itself: ask it (GetWindowText would give
    // another process only the window's creation text).
    wchar_t text[1024] = {};
    DWORD_PTR length = 0;
    SendMessageTimeoutW(PathEditWindow(window), WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG,
                        5000, &length);
    return std::wstring(text, length);
}

void TypePath(HWND window, const std::wstring& text) {
    Click(window, ToClient(kPathEdit.left + 300, kPathEdit.top + 12));  // after the text: no word selected
    // Select everything and type over it; the box takes keyboard input only.
    PressKey(VK_END);
    PressKeyWith(VK_SHIFT, VK_HOME);
    PressKey(VK_DELETE);
    TypeText(text);
}

HWND WaitForDialog(HWND window, DWORD timeoutMs) {
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    HWND dialog = nullptr;
    WaitUntil(
        [&] {
            const auto dialogs = ProcessDialogs(processId);
            dialog = dialogs.empty() ? nullptr : dialogs.front();
            return dialog != nullptr;
        },
        timeoutMs);
    return dialog;
}

std::optional<Dialog> AnswerMessageBox(HWND window, DWORD timeoutMs) {
    HWND box = WaitForDialog(window, timeoutMs);
    if (!box) return std::nullopt;
    WaitUntil([&] { return !WindowText(GetDlgItem(box, 0xFFFF)).empty(); });  // its text is set
    Dialog seen{WindowText(box), WindowText(GetDlgItem(box, 0xFFFF))};
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    WaitUntil([&] { return !IsWindow(box) || !IsWindowVisible(box); }, 30000);
    return seen;
}

void SaveScreenshot(HWND window, const std::wstring& name) {
    SavePng(CaptureClient(window), (path(VX_SCREENSHOTS_WINE) / name).make_preferred());
}

}  // namespace wizard

namespace wizard {

void MakeWizardSetup(const std::vector<vx::PackageInput>& files) { MakeSetup(kSetup, files, {'1', "t01:9"}); }

RunResult RunWizard(const std::function<void(HWND)>& script, RunOptions options) {
    wchar_t display[64] = {};
    GetEnvironmentVariableW(L"DISPLAY", display, 64);
    std::printf("X display of this run: %ls\n", display);
    options.onMainWindow = [&script](HWND window) {
        script(window);
        // A script stopped by a failed assertion leaves the program open.
        if (testing::Test::HasFatalFailure()) PostMessageW(window, WM_CLOSE, 0, 0);
        return true;
    };
    return RunSetup(kSetup, options);
}

}  // namespace wizard
