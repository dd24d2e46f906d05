// The pictures the program embeds against the renders in resources/art: a
// page packed as its difference from the welcome page comes back whole, at
// every scale a picture is made for.
#include <gtest/gtest.h>

#include <string>

#include "wizard/Artwork.h"

namespace {

TEST(Artwork, EveryPageIsThePictureRenderedForItsScale) {
    const struct {
        int dpi;
        const wchar_t* suffix;
    } scales[] = {{96, L""}, {120, L"_125"}, {144, L"_150"}, {192, L"_200"}};
    const struct {
        const wchar_t* resource;
        const wchar_t* file;
    } pages[] = {{L"BG_WELCOME", L"bg_welcome"},
                 {L"BG_OPTIONS", L"bg_options"},
                 {L"BG_PROGRESS", L"bg_progress"},
                 {L"BG_FINISH", L"bg_finish"}};
    for (const auto& scale : scales)
        for (const auto& page : pages) {
            SCOPED_TRACE(std::to_string(scale.dpi) + " DPI, page " + std::to_string(&page - pages));
            TPNGObject embedded, rendered;
            LoadPicture(embedded, page.resource, scale.dpi);
            rendered.LoadFromFile(std::wstring(VX_ART_WINE) + L"\\" + page.file + scale.suffix + L".png");
            ASSERT_FALSE(rendered.Empty());
            ASSERT_EQ(embedded.Width(), rendered.Width());
            ASSERT_EQ(embedded.Height(), rendered.Height());
            int differing = 0;
            for (int y = 0; y < rendered.Height(); ++y)
                for (int x = 0; x < rendered.Width(); ++x)
                    if (embedded.Pixel(x, y) != rendered.Pixel(x, y)) ++differing;
            EXPECT_EQ(differing, 0);
        }
}

}  // namespace
