// PNG pictures: decoding into premultiplied pixels, copies, resizing and the
// colour-only canvas.
#include <gtest/gtest.h>

#include "TestPictures.h"
#include "platform/ui/PngImage.h"

namespace {
TEST(PngImage, DecodesIntoPremultipliedPixels) {
    TPNGObject picture;
    EXPECT_TRUE(picture.Empty());
    MakePicture(picture, 3, 2, [](int x, int y) -> std::uint32_t {
        const std::uint32_t pixels[2][3] = {{0xFFFF0000, 0x80FFFFFF, 0x00123456}, {0xFF00FF00, 0x400000FF, 0xFF000000}};
        return pixels[y][x];
    });
    ASSERT_FALSE(picture.Empty());
    EXPECT_EQ(picture.Width(), 3);
    EXPECT_EQ(picture.Height(), 2);
    EXPECT_EQ(picture.Pixel(0, 0), 0xFFFF0000u);
    EXPECT_EQ(picture.Pixel(1, 0), 0x80808080u);
    EXPECT_EQ(picture.Pixel(2, 0), 0x00000000u);
    EXPECT_EQ(picture.Pixel(0, 1), 0xFF00FF00u);
    EXPECT_EQ(picture.Pixel(1, 1), 0x40000040u);
}

TEST(PngImage, UndecodableDataIsAnError) {
    TPNGObject picture;
    const char garbage[] = "not a picture at all";
    EXPECT_THROW(picture.LoadFromMemory(garbage, sizeof garbage), EPNGError);
    EXPECT_TRUE(picture.Empty());
    EXPECT_THROW(picture.LoadFromFile(L"Z:\\no\\such\\picture.png"), EPNGError);
}

TEST(PngImage, AssignCopiesPixelsAndTransparency) {
    TPNGObject source, copy;
    MakePicture(source, 2, 1, [](int x, int) -> std::uint32_t { return x ? 0x00000000 : 0xFF0000FF; });
    copy.Assign(source);
    EXPECT_EQ(copy.Width(), 2);
    EXPECT_EQ(copy.Pixel(0, 0), 0xFF0000FFu);
    EXPECT_EQ(copy.Pixel(1, 0), 0u);
    TPNGObject empty;
    copy.Assign(empty);
    EXPECT_TRUE(copy.Empty());
}

TEST(PngImage, ResizeKeepsTheTopLeftAndAddsOpaqueBlack) {
    TPNGObject picture;
    MakePicture(picture, 2, 2, [](int x, int y) -> std::uint32_t { return (x + y) % 2 ? 0x00000000 : 0xFFFF0000; });
    picture.Resize(3, 3);
    EXPECT_EQ(picture.Pixel(0, 0), 0xFFFF0000u);
    EXPECT_EQ(picture.Pixel(1, 0), 0u);  // transparency kept
    EXPECT_EQ(picture.Pixel(1, 1), 0xFFFF0000u);
    EXPECT_EQ(picture.Pixel(2, 0), 0xFF000000u);
    EXPECT_EQ(picture.Pixel(0, 2), 0xFF000000u);
    picture.Resize(1, 1);
    EXPECT_EQ(picture.Width(), 1);
    EXPECT_EQ(picture.Pixel(0, 0), 0xFFFF0000u);
}

TEST(PngImage, ResizeBelowOnePixelIsRejected) {
    TPNGObject picture;
    MakeSolid(picture, 2, 2, 0xFF00FF00);
    EXPECT_THROW(picture.Resize(0, 2), EPNGError);
    EXPECT_THROW(picture.Resize(2, 0), EPNGError);
    EXPECT_EQ(picture.Width(), 2);  // unchanged
    TPNGObject empty;
    EXPECT_THROW(empty.Resize(-1, 1), EPNGError);
}

TEST(PngImage, CanvasCopiesColourAndKeepsTheTargetsTransparency) {
    TPNGObject source, target;
    MakeSolid(source, 4, 1, 0xFF00FF00);  // opaque green
    MakePicture(target, 4, 1, [](int x, int) -> std::uint32_t {
        const std::uint32_t alpha[] = {0xFF, 0x80, 0x00, 0xFF};
        return alpha[x] << 24 | 0xFF0000;
    });
    target.Canvas().CopyRect({0, 0, 3, 1}, source.Canvas(), {0, 0, 3, 1});
    EXPECT_EQ(target.Pixel(0, 0), 0xFF00FF00u);
    EXPECT_EQ(target.Pixel(1, 0), 0x80008000u);  // green at the target's half alpha
    EXPECT_EQ(target.Pixel(2, 0), 0u);           // still fully transparent
    EXPECT_EQ(target.Pixel(3, 0), 0xFFFF0000u);  // outside the rectangle
}

TEST(PngImage, CanvasCopyIgnoresSourcePixelsOutsideTheSource) {
    TPNGObject source, target;
    MakeSolid(source, 2, 2, 0xFF0000FF);
    MakeSolid(target, 4, 4, 0xFFFF0000);
    target.Canvas().CopyRect({0, 0, 4, 4}, source.Canvas(), {0, 0, 4, 4});
    EXPECT_EQ(target.Pixel(1, 1), 0xFF0000FFu);
    EXPECT_EQ(target.Pixel(3, 3), 0xFFFF0000u);
    EXPECT_EQ(target.Pixel(2, 0), 0xFFFF0000u);
}
}  // namespace
