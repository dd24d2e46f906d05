// The wizard at every scale: at 96, 120, 144 and 192 DPI it shows the
// pictures made for that scale pixel for pixel; at 168 DPI, which has none,
// it shows the next larger set scaled down to 1.75 times the design, whole.
// At every scale its main buttons are found by their pictures where the
// artwork's design table puts them, and answer there.
#include <array>

#include <gtest/gtest.h>

#include "WizardWindow.h"

using namespace vx::test;
using namespace wizard;

namespace {

struct ScaleCase {
    int dpi;
    // The suffix of the pictures made for this scale; null when none are
    // made, and the program scales the 200 % set down.
    const wchar_t* suffix;
    bool Made() const { return suffix != nullptr; }
};
void PrintTo(const ScaleCase& scaleCase, std::ostream* out) { *out << scaleCase.dpi << " DPI"; }

// A design length at this scale, as the artwork's README defines it:
// floor(d * dpi / 96 + 0.5).
int Scaled(int design, int dpi) { return (design * dpi * 2 + 96) / (96 * 2); }

// The screen scale every program of the prefix starts with.
void SetPrefixDpi(int dpi) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, L"Control Panel\\Desktop", 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                              nullptr),
              ERROR_SUCCESS);
    const DWORD value = static_cast<DWORD>(dpi);
    const LONG result = RegSetValueExW(key, L"LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                                       sizeof value);
    RegCloseKey(key);
    ASSERT_EQ(result, ERROR_SUCCESS);
}

Pixels LoadArt(const std::wstring& file) { return LoadPng((path(VX_ART_WINE) / file).make_preferred()); }

// `source` scaled to width x height, each target pixel the average of the
// source area it covers (colours premultiplied, as decoded).
Pixels AreaAverage(const Pixels& source, int width, int height) {
    Pixels scaled;
    scaled.width = width;
    scaled.height = height;
    scaled.rgb.resize(static_cast<std::size_t>(width) * height);
    scaled.alpha.resize(scaled.rgb.size());
    const double sx = static_cast<double>(source.width) / width, sy = static_cast<double>(source.height) / height;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            double sum[4] = {0, 0, 0, 0}, area = 0;
            for (int v = static_cast<int>(y * sy); v < (y + 1) * sy && v < source.height; ++v) {
                const double h = std::min<double>(v + 1, (y + 1) * sy) - std::max<double>(v, y * sy);
                for (int u = static_cast<int>(x * sx); u < (x + 1) * sx && u < source.width; ++u) {
                    const double w = (std::min<double>(u + 1, (x + 1) * sx) - std::max<double>(u, x * sx)) * h;
                    const std::uint32_t pixel = source.At(u, v);
                    for (int c = 0; c < 3; ++c) sum[c] += w * ((pixel >> (8 * c)) & 0xFF);
                    sum[3] += w * (source.alpha.empty() ? 255 : source.alpha[static_cast<std::size_t>(v) * source.width + u]);
                    area += w;
                }
            }
            std::uint32_t pixel = 0;
            for (int c = 0; c < 3; ++c) pixel |= static_cast<std::uint32_t>(sum[c] / area + 0.5) << (8 * c);
            const std::size_t at = static_cast<std::size_t>(y) * width + x;
            scaled.rgb[at] = pixel;
            scaled.alpha[at] = static_cast<std::uint8_t>(sum[3] / area + 0.5);
        }
    return scaled;
}

// A picture of the artwork as this scale shows it: the one made for it, or
// the 200 % one scaled to the design size at this scale.
Pixels Art(const std::wstring& name, const ScaleCase& scale) {
    if (scale.Made()) return LoadArt(name + scale.suffix + L".png");
    const Pixels design = LoadArt(name + L".png");
    return AreaAverage(LoadArt(name + L"_200.png"), Scaled(design.width, scale.dpi), Scaled(design.height, scale.dpi));
}

// How closely a screen must show a picture: exactly the pictures made for
// the scale; a scaled-down one within what two scaling filters may differ by.
int Tolerance(const ScaleCase& scale) { return scale.Made() ? 0 : 48; }

// Client point of a design point of a page. The page's background sits at
// (S(2), 0) of the page and fills the client area, so the page's origin lies
// S(2) left of the client area's.
POINT At(int pageX, int pageY, int dpi) { return {Scaled(pageX, dpi) - Scaled(2, dpi), Scaled(pageY, dpi)}; }

// Every control any page has, in client pixels, with a margin for hover
// borders and the focus frame.
bool InControl(int x, int y, int dpi) {
    const Place controls[] = {kMainButton,     kCustomButton, kBrowseButton, kPathEdit,     kDesktopBox,
                              kQuickLaunchBox, kAutoStartBox, kCloseButton,  kWelcomeLabel, kProgressBar};
    for (const Place& place : controls) {
        const POINT topLeft = At(place.left - 4, place.top - 4, dpi);
        const POINT bottomRight = At(place.left + place.width + 4, place.top + place.height + 4, dpi);
        if (x >= topLeft.x && x < bottomRight.x && y >= topLeft.y && y < bottomRight.y) return true;
    }
    return false;
}

// The page the window shows, told by its pictures at this scale from the
// points where the four pages differ (controls left out: they change with
// the mouse). The page whose pictures most of those points show.
class PageTeller {
public:
    explicit PageTeller(const ScaleCase& scale) : scale_(scale) {
        const wchar_t* const names[] = {L"bg_welcome", L"bg_options", L"bg_progress", L"bg_finish"};
        for (int i = 0; i < 4; ++i) pictures_[i] = Art(names[i], scale);
        const Pixels& first = pictures_[0];
        for (int y = 0; y < first.height; y += 3)
            for (int x = 0; x < first.width; x += 3) {
                if (InControl(x, y, scale.dpi)) continue;
                for (const Pixels& other : pictures_)
                    if (!Near(other.At(x, y), first.At(x, y), 64)) {
                        points_.push_back({x, y});
                        break;
                    }
            }
    }

    Page Shown(HWND window) const {
        const Pixels shot = CaptureClient(window);
        if (shot.width != pictures_[0].width || shot.height != pictures_[0].height) return Page::Unknown;
        const Page pages[] = {Page::Welcome, Page::Options, Page::Progress, Page::Finish};
        for (int i = 0; i < 4; ++i) {
            std::size_t matches = 0;
            for (const POINT point : points_)
                if (Near(shot.At(point.x, point.y), pictures_[i].At(point.x, point.y), 24 + Tolerance(scale_)))
                    ++matches;
            if (matches > points_.size() * 9 / 10) return pages[i];
        }
        return Page::Unknown;
    }

    const Pixels& Picture(Page page) const { return pictures_[static_cast<int>(page)]; }

private:
    ScaleCase scale_;
    std::array<Pixels, 4> pictures_;
    std::vector<POINT> points_;
};

// Whether a client pixel lies inside the window's region (the rounded
// corners are cut away).
class WindowShape {
public:
    explicit WindowShape(HWND window) : region_(CreateRectRgn(0, 0, 0, 0)) {
        hasRegion_ = GetWindowRgn(window, region_) != ERROR;
        RECT frame{};
        GetWindowRect(window, &frame);
        POINT origin{0, 0};
        ClientToScreen(window, &origin);
        offset_ = {origin.x - frame.left, origin.y - frame.top};
    }
    ~WindowShape() { DeleteObject(region_); }
    WindowShape(const WindowShape&) = delete;
    WindowShape& operator=(const WindowShape&) = delete;
    bool Inside(int x, int y) const { return !hasRegion_ || PtInRegion(region_, x + offset_.x, y + offset_.y); }

private:
    HRGN region_;
    bool hasRegion_ = false;
    POINT offset_{};
};

// The page's pixels outside every control and inside the window's shape that
// the screen does not show within the tolerance; saved as a picture of the
// differences when there are any.
int DifferingPagePixels(HWND window, const Pixels& shot, const Pixels& page, const ScaleCase& scale,
                        const std::wstring& name) {
    const WindowShape shape(window);
    Pixels differences = shot;
    int differing = 0;
    for (int y = 0; y < page.height; ++y)
        for (int x = 0; x < page.width; ++x) {
            if (InControl(x, y, scale.dpi) || !shape.Inside(x, y)) continue;
            if (Near(shot.At(x, y), page.At(x, y), Tolerance(scale))) continue;
            differences.rgb[static_cast<std::size_t>(y) * shot.width + x] = 0xFF00FF;
            ++differing;
        }
    if (differing) SavePng(differences, path(VX_SCREENSHOTS_WINE) / (L"differences-" + name));
    return differing;
}

// The page's picture fills the screenshot outside the controls: exactly when
// it was made for the scale.
void ExpectPageShown(HWND window, const Pixels& shot, const Pixels& page, const ScaleCase& scale,
                     const std::wstring& name) {
    const int differing = DifferingPagePixels(window, shot, page, scale, name);
    if (scale.Made()) {
        EXPECT_EQ(differing, 0) << Cp936(name);
    } else {
        // Scaling filters differ along sharp edges (about 1 % of the page); a
        // page cut off or drawn at another scale differs in a large part.
        EXPECT_LT(differing, page.width * page.height / 20) << Cp936(name);
    }
}

// Where `picture` shows in `shot` near `expected` (within `radius` pixels):
// the place where the fewest of its opaque pixels differ by more than the
// tolerance, and that share of them.
struct Match {
    POINT at{};
    double missed = 1.0;
};

Match FindPicture(const Pixels& shot, const Pixels& picture, POINT expected, int radius, int tolerance) {
    std::vector<POINT> opaque;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            if (picture.Opaque(x, y)) opaque.push_back({x, y});
    if (opaque.empty()) return {};
    std::size_t fewest = opaque.size() + 1;
    Match best;
    for (int top = expected.y - radius; top <= expected.y + radius; ++top)
        for (int left = expected.x - radius; left <= expected.x + radius; ++left) {
            if (left < 0 || top < 0 || left + picture.width > shot.width || top + picture.height > shot.height) continue;
            std::size_t missed = 0;
            for (const POINT point : opaque) {
                if (Near(shot.At(left + point.x, top + point.y), picture.At(point.x, point.y), tolerance)) continue;
                if (++missed >= fewest) break;
            }
            if (missed < fewest) {
                fewest = missed;
                best = {{left, top}, static_cast<double>(missed) / static_cast<double>(opaque.size())};
            }
        }
    return best;
}

// The button is drawn at its designed place by one of its pictures (the
// mouse may rest over it).
void ExpectButtonAt(const Pixels& shot, const Place& place, const std::wstring& pictureName, const ScaleCase& scale) {
    SCOPED_TRACE(Cp936(pictureName));
    const POINT designed = At(place.left, place.top, scale.dpi);
    Match found;
    for (const wchar_t* look : {L"_normal", L"_over"}) {
        const Match match = FindPicture(shot, Art(pictureName + look, scale), designed, 16, Tolerance(scale));
        if (match.missed < found.missed) found = match;
    }
    // A made picture shows whole, exactly and at its place. Two scaling
    // filters differ along the caption's edges and may shift a picture by a
    // pixel: a scaled one shows apart from those edges, within a pixel.
    const int slack = scale.Made() ? 0 : 1;
    EXPECT_LE(found.missed, scale.Made() ? 0.0 : 0.2) << "the button's picture is not on the screen";
    EXPECT_NEAR(found.at.x, designed.x, slack) << "the button is drawn off its place";
    EXPECT_NEAR(found.at.y, designed.y, slack) << "the button is drawn off its place";
}

class WizardScale : public testing::TestWithParam<ScaleCase> {};

}  // namespace

TEST_P(WizardScale, DrawsThePicturesOfItsScaleAndInstallsFromTheScaledButton) {
    const ScaleCase scale = GetParam();
    const std::wstring dpiName = std::to_wstring(scale.dpi) + L"dpi.png";
    SetPrefixDpi(scale.dpi);
    MakeWizardSetup(ProductFiles());
    const PageTeller teller(scale);
    const Pixels& welcome = teller.Picture(Page::Welcome);
    bool finished = false;
    const RunResult run = RunWizard([&](HWND window) {
        ASSERT_TRUE(WaitUntil([&] { return teller.Shown(window) == Page::Welcome; }))
            << "the welcome page at " << scale.dpi << " DPI did not show";
        ASSERT_TRUE(WaitUntilPainted(window));
        SaveScreenshot(window, L"welcome-" + dpiName);

        // The window is as large as the background at this scale, and shows
        // all of it: every pixel no control covers, to its right and bottom
        // edges.
        RECT client{};
        GetClientRect(window, &client);
        EXPECT_EQ(client.right, welcome.width);
        EXPECT_EQ(client.bottom, welcome.height);
        const Pixels shot = CaptureClient(window);
        ASSERT_EQ(shot.width, welcome.width);
        ASSERT_EQ(shot.height, welcome.height);
        ExpectPageShown(window, shot, welcome, scale, L"welcome-" + dpiName);
        ExpectButtonAt(shot, kMainButton, L"btn_install", scale);
        ExpectButtonAt(shot, kCustomButton, L"btn_custom", scale);

        const POINT install = At(kMainButton.left + kMainButton.width / 2, kMainButton.top + kMainButton.height / 2,
                                 scale.dpi);
        Click(window, install);
        finished = WaitUntil([&] { return teller.Shown(window) == Page::Finish; }, 120000);
        ASSERT_TRUE(finished) << PageName(teller.Shown(window));
        ASSERT_TRUE(WaitUntilPainted(window));
        SaveScreenshot(window, L"finish-" + dpiName);
        const Pixels finish = CaptureClient(window);
        ExpectPageShown(window, finish, teller.Picture(Page::Finish), scale, L"finish-" + dpiName);
        ExpectButtonAt(finish, kMainButton, L"btn_start", scale);
        Click(window, install);  // the finish page's start button lies there too
    });
    ASSERT_TRUE(finished);
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, 0u);
    EXPECT_TRUE(run.dialogs.empty());
    EXPECT_TRUE(fs::exists(InstallFolder() / L"VazErevor.exe"));
    const auto lines = LaunchLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], L"C:\\Program Files\\ZORozizir\\VazErevor.exe||C:\\Program Files\\ZORozizir|normal");
}

INSTANTIATE_TEST_SUITE_P(Scales, WizardScale,
                         testing::Values(ScaleCase{96, L""}, ScaleCase{120, L"_125"}, ScaleCase{144, L"_150"},
                                         ScaleCase{168, nullptr}, ScaleCase{192, L"_200"}),
                         [](const testing::TestParamInfo<ScaleCase>& info) {
                             return std::to_string(info.param.dpi) + "Dpi";
                         });
