// The wizard on high-DPI screens: at the prefix's 120, 144 and 192 DPI it
// lays itself out at 1.25, 1.5 and 2 times the design, shows the pictures made
// for that scale pixel for pixel, and its buttons answer where they are drawn.
#include <array>

#include <gtest/gtest.h>

#include "WizardWindow.h"

using namespace vx::test;
using namespace wizard;

namespace {

struct ScaleCase {
    int dpi;
    const wchar_t* suffix;  // of the pictures made for this scale
};
void PrintTo(const ScaleCase& scaleCase, std::ostream* out) { *out << scaleCase.dpi << " DPI"; }

int Scaled(int design, int dpi) { return MulDiv(design, dpi, 96); }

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

Pixels Render(const std::wstring& name, const ScaleCase& scale) {
    return LoadPng((path(VX_ART_WINE) / (name + scale.suffix + L".png")).make_preferred());
}

// Client point of a design point of a page (pages sit 2 design pixels left).
POINT At(int pageX, int pageY, int dpi) { return {Scaled(pageX - 2, dpi), Scaled(pageY, dpi)}; }

// The page the window shows, told by the renders at this scale from the
// points where the four pages differ (the main button and the close button
// left out: they change with the mouse).
class PageTeller {
public:
    explicit PageTeller(const ScaleCase& scale) : dpi_(scale.dpi) {
        const wchar_t* const names[] = {L"bg_welcome", L"bg_options", L"bg_progress", L"bg_finish"};
        for (int i = 0; i < 4; ++i) pictures_[i] = Render(names[i], scale);
        const Pixels& first = pictures_[0];
        for (int y = 0; y < first.height; y += 3)
            for (int x = 0; x < first.width; x += 3) {
                if (InControl(x, y)) continue;
                for (const Pixels& other : pictures_)
                    if (!Near(other.At(x, y), first.At(x, y), 24)) {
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
                if (Near(shot.At(point.x, point.y), pictures_[i].At(point.x, point.y), 24)) ++matches;
            if (matches > points_.size() * 9 / 10) return pages[i];
        }
        return Page::Unknown;
    }

private:
    bool InControl(int x, int y) const {
        // Every control any page has, with a margin for hover borders.
        const Place controls[] = {kMainButton,   kCustomButton, kBrowseButton,  kPathEdit, kDesktopBox,
                                  kQuickLaunchBox, kAutoStartBox, kCloseButton, kWelcomeLabel, kProgressBar};
        for (const Place& place : controls) {
            const POINT topLeft = At(place.left - 4, place.top - 4, dpi_);
            const POINT bottomRight = At(place.left + place.width + 4, place.top + place.height + 4, dpi_);
            if (x >= topLeft.x && x < bottomRight.x && y >= topLeft.y && y < bottomRight.y) return true;
        }
        return false;
    }

    int dpi_;
    std::array<Pixels, 4> pictures_;
    std::vector<POINT> points_;
};

class WizardScale : public testing::TestWithParam<ScaleCase> {};

}  // namespace

TEST_P(WizardScale, DrawsThePicturesOfItsScaleAndInstallsFromTheScaledButton) {
    const ScaleCase scale = GetParam();
    SetPrefixDpi(scale.dpi);
    MakeWizardSetup(ProductFiles());
    const PageTeller teller(scale);
    const Pixels banner = Render(L"bg_welcome", scale);
    bool finished = false;
    const RunResult run = RunWizard([&](HWND window) {
        ASSERT_TRUE(WaitUntil([&] { return teller.Shown(window) == Page::Welcome; }))
            << "the welcome page at " << scale.dpi << " DPI did not show";
        SaveScreenshot(window, L"welcome-" + std::to_wstring(scale.dpi) + L"dpi.png");

        // The window is as large as the background drawn for this scale.
        RECT client{};
        GetClientRect(window, &client);
        EXPECT_EQ(client.right, banner.width);
        EXPECT_EQ(client.bottom, banner.height);

        // The banner, below the rounded corners and left of the close
        // button, is the picture made for this scale, pixel for pixel.
        const Pixels shot = CaptureClient(window);
        int differing = 0;
        for (int y = Scaled(3, scale.dpi); y < Scaled(26, scale.dpi); ++y)
            for (int x = Scaled(3, scale.dpi); x < Scaled(540, scale.dpi); ++x)
                if (shot.At(x, y) != banner.At(x, y)) ++differing;
        EXPECT_EQ(differing, 0);

        const POINT install = At(kMainButton.left + kMainButton.width / 2, kMainButton.top + kMainButton.height / 2,
                                 scale.dpi);
        Click(window, install);
        finished = WaitUntil([&] { return teller.Shown(window) == Page::Finish; }, 120000);
        ASSERT_TRUE(finished) << PageName(teller.Shown(window));
        SaveScreenshot(window, L"finish-" + std::to_wstring(scale.dpi) + L"dpi.png");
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

INSTANTIATE_TEST_SUITE_P(HighDpi, WizardScale, testing::Values(ScaleCase{120, L"_125"}, ScaleCase{144, L"_150"}, ScaleCase{192, L"_200"}),
                         [](const testing::TestParamInfo<ScaleCase>& info) {
                             return std::to_string(info.param.dpi) + "Dpi";
                         });
