// The program's icon at the desktop's sizes.
#include <gtest/gtest.h>

#include <array>

#include "app/core/app_icon.h"

namespace {

std::array<uint8_t, 4> pixel(const RgbaImage& image, int x, int y)
{
    // Pixels lie row by row, four bytes each, with no padding between rows. At width 16, pixel (1,
    // 1) starts at byte (1 * 16 + 1) * 4 = 68. Nothing checks x or y, so callers must stay inside
    // the image.
    const uint8_t* p = &image.pixels[(size_t(y) * size_t(image.width) + size_t(x)) * 4];
    return {p[0], p[1], p[2], p[3]};
}

}  // namespace

TEST(AppIcon, EverySizeScalesTheSameCells)
{
    const RgbaImage cells = drawAppIcon(16);
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const RgbaImage icon = drawAppIcon(size);
        ASSERT_EQ(icon.width, size);
        ASSERT_EQ(icon.height, size);
        ASSERT_EQ(icon.pixels.size(), size_t(size) * size_t(size) * 4);
        // The first pixel of every cell (away from the rounded corners) has
        // that cell's colour at 16 pixels.
        auto first = [size](int cell) { return (cell * size + 15) / 16; };
        // Adding 15 before dividing rounds up: at size 22, cell 1 starts at 22 / 16 = 1.375, so
        // its first whole pixel is 2. The outermost ring of cells is skipped.
        for (int cy = 1; cy < 15; ++cy)
            for (int cx = 1; cx < 15; ++cx)
                EXPECT_EQ(pixel(icon, first(cx), first(cy)), pixel(cells, cx, cy)) << size << " cell " << cx << "," << cy;
        const uint8_t cornerAlpha = pixel(icon, 0, 0)[3];
        EXPECT_EQ(cornerAlpha, size >= 32 ? 0 : 255) << size << ": rounded corners from 32 pixels";
    }
}

TEST(AppIcon, TheOverlapShowsTheLayersOrColour)
{
    const RgbaImage icon = drawAppIcon(16);
    // At 16 pixels a cell is one pixel, so these coordinates name cells directly.
    const auto first = pixel(icon, 1, 1), second = pixel(icon, 13, 13), both = pixel(icon, 7, 6);
    EXPECT_NE(first, second);
    for (int channel = 0; channel < 3; ++channel)
        EXPECT_EQ(both[size_t(channel)], first[size_t(channel)] | second[size_t(channel)]) << channel;
}
