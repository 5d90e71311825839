/*
 * Pins the palette word, which holds red from bit 12, blue from bit 8 and green from bit 0, three
 * bits each. Packing and the three field readers are checked against each other over all 512
 * colours, then the conversion to a 32-bit display colour, with red in its lowest byte and 0xFF in
 * its highest. The last tests cover words and channels outside 0 to 7.
 */
#include <gtest/gtest.h>

#include "project/project.h"

TEST(PaletteWords, PackPutsRedBlueAndGreenInThePortLayout)
{
    struct Case {
        int red, green, blue;
        PaletteEntry word;
    };
    // Red 7, green 0, blue 3 gives 7 << 12 | 3 << 8 | 0 = 0x7300.
    const Case cases[] = {
        {7, 0, 3, 0x7300}, {0, 7, 0, 0x0007}, {1, 4, 1, 0x1104}, {7, 7, 7, 0x7707},
        {0, 0, 0, 0x0000}, {5, 5, 5, 0x5505}, {2, 5, 2, 0x2205}, {0, 0, 7, 0x0700},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(packPaletteEntry(c.red, c.green, c.blue), c.word) << c.red << c.green << c.blue;
        EXPECT_EQ(paletteRed(c.word), c.red) << std::hex << c.word;
        EXPECT_EQ(paletteGreen(c.word), c.green) << std::hex << c.word;
        EXPECT_EQ(paletteBlue(c.word), c.blue) << std::hex << c.word;
    }
}

TEST(PaletteWords, PackRoundTripsEveryColour)
{
    for (int red = 0; red < 8; ++red)
        for (int green = 0; green < 8; ++green)
            for (int blue = 0; blue < 8; ++blue) {
                const PaletteEntry word = packPaletteEntry(red, green, blue);
                // The two masks add up to 0x7707, so a stray bit between or above the fields fails
                // here.
                EXPECT_EQ(word & ~0x0707 & ~0x7000, 0) << std::hex << word;
                EXPECT_EQ(paletteRed(word), red);
                EXPECT_EQ(paletteGreen(word), green);
                EXPECT_EQ(paletteBlue(word), blue);
            }
}

TEST(PaletteWords, ChannelLevels)
{
    // A level is c * 255 / 7 rounded down: 6 gives 218.57, hence 218.
    const int levels[8] = {0, 36, 72, 109, 145, 182, 218, 255};
    for (int c = 0; c < 8; ++c) {
        EXPECT_EQ(channelLevel(c), levels[c]) << c;
        EXPECT_EQ(paletteEntryToRgba(packPaletteEntry(c, c, c)),
                  0xFF000000u | uint32_t(levels[c]) << 16 | uint32_t(levels[c]) << 8 | uint32_t(levels[c]));
    }
}

TEST(PaletteWords, DisplayColourOfAWord)
{
    struct Case {
        PaletteEntry word;
        int red, green, blue;
    };
    const Case cases[] = {
        {0x1104, 36, 145, 36}, {0x7707, 255, 255, 255}, {0x0000, 0, 0, 0},
        {0x7300, 255, 0, 109}, {0x0007, 0, 255, 0},     {0x2605, 72, 182, 218},
    };
    for (const Case& c : cases) {
        const uint32_t rgba = paletteEntryToRgba(c.word);
        EXPECT_EQ(rgba & 0xFF, uint32_t(c.red)) << std::hex << c.word;
        EXPECT_EQ(rgba >> 8 & 0xFF, uint32_t(c.green)) << std::hex << c.word;
        EXPECT_EQ(rgba >> 16 & 0xFF, uint32_t(c.blue)) << std::hex << c.word;
        EXPECT_EQ(rgba >> 24, 0xFFu) << std::hex << c.word;
    }
}

// Only a hand-edited file holds fields of 8 to 15 (or bits above the word);
// each such field reads as level 7 and the others keep their value.
TEST(PaletteWords, FieldsAboveSevenReadAsSeven)
{
    struct Case {
        PaletteEntry word;
        int red, green, blue;
    };
    // In 0x830C red 8 and green 12 read as 7 while blue stays 3. Bits above the word count towards
    // red, so 0x10000 gives red 7, and the negative -1 gives red 0.
    const Case cases[] = {
        {0x8000, 7, 0, 0}, {0xF000, 7, 0, 0}, {0x0800, 0, 0, 7}, {0x0F00, 0, 0, 7},
        {0x0008, 0, 7, 0}, {0x000F, 0, 7, 0}, {0x9A0B, 7, 7, 7}, {0x830C, 7, 7, 3},
        {0x2C05, 2, 5, 7}, {0x7FFFFFFF, 7, 7, 7}, {-1, 0, 7, 7}, {0x10000, 7, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(paletteRed(c.word), c.red) << std::hex << c.word;
        EXPECT_EQ(paletteGreen(c.word), c.green) << std::hex << c.word;
        EXPECT_EQ(paletteBlue(c.word), c.blue) << std::hex << c.word;
        const uint32_t rgba = paletteEntryToRgba(c.word);
        EXPECT_EQ(rgba, paletteEntryToRgba(packPaletteEntry(c.red, c.green, c.blue))) << std::hex << c.word;
    }
    for (int value : {-1, 8, 15, 255})
        EXPECT_EQ(channelLevel(value), value < 0 ? 0 : 255) << value;
}

TEST(PaletteWords, PackClampsChannelsToThreeBits)
{
    // Clamping differs from masking: 8 & 7 would give 0 and -1 & 7 would give 7, the opposite ends
    // of the range.
    EXPECT_EQ(packPaletteEntry(8, 9, 15), 0x7707);
    EXPECT_EQ(packPaletteEntry(-1, -5, -2), 0x0000);
}
