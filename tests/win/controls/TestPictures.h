#pragma once
// Test pictures: PNG files made in memory with WIC and loaded through
// TPNGObject, so every test picture also goes through the decoder.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/ui/PngImage.h"

// Straight (not premultiplied) 0xAARRGGBB of pixel (x, y).
using PixelFunction = std::function<std::uint32_t(int x, int y)>;

// PNG bytes of a width x height picture with an alpha channel.
std::vector<unsigned char> EncodePng(int width, int height, const PixelFunction& pixel);
// The same, decoded into `picture`.
void MakePicture(TPNGObject& picture, int width, int height, const PixelFunction& pixel);
// A picture of one colour.
void MakeSolid(TPNGObject& picture, int width, int height, std::uint32_t argb);
