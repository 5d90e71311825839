#include <gtest/gtest.h>

#include "app/core/contrast.h"
#include "project/project.h"

TEST(Contrast, BlackOnLightWhiteOnDark)
{
    const std::pair<uint32_t, uint32_t> cases[] = {
        {0xFF000000u, opaqueWhite},  // black
        {0xFFFFFFFFu, opaqueBlack},  // white
        {0xFF0000FFu, opaqueWhite},  // red
        {0xFF00FF00u, opaqueBlack},  // green
        {0xFFFF0000u, opaqueWhite},  // blue
        {0xFF00FFFFu, opaqueBlack},  // yellow
        {0xFF808080u, opaqueBlack},  // mid grey
        {0xFF7F7F7Fu, opaqueWhite},
    };
    for (const auto& [colour, mark] : cases)
        EXPECT_EQ(contrastingColour(colour), mark) << std::hex << colour;
}

// Over every colour of the chip's palette the mark differs from it by at least
// half the range in luma.
TEST(Contrast, StandsOutOnEveryPaletteColour)
{
    auto luma = [](uint32_t c) {
        return 0.299f * float(c & 0xFF) + 0.587f * float((c >> 8) & 0xFF) + 0.114f * float((c >> 16) & 0xFF);
    };
    for (int r = 0; r < 8; ++r)
        for (int g = 0; g < 8; ++g)
            for (int b = 0; b < 8; ++b) {
                const uint32_t colour = paletteEntryToRgba(packPaletteEntry(r, g, b));
                EXPECT_GE(std::abs(luma(contrastingColour(colour)) - luma(colour)), 127.0f) << r << g << b;
            }
}
