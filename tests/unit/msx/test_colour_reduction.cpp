/*
 * Checks what a picture keeps when it is reduced to a few palette colours: exact figures on a tiny
 * picture, clustering against a ranking by use, dithering against flat colouring, and a picture
 * with nothing opaque. The helpers turn a list of colours and pixel counts into a picture, pick
 * the words a ranking by use would keep, and collect the colours left in a result. Errors are
 * squared channel differences summed over the pixels, so the two ways of choosing colours can be
 * compared directly.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "msx/colour_reduction.h"

namespace {

// The words keeping the `count` most used colours, each at its nearest level:
// what a reduction that ranks colours by use alone would keep.
std::vector<PaletteEntry> mostUsedWords(const std::vector<std::pair<uint32_t, int>>& colours, size_t count)
{
    // The list has to come sorted by use, because the counts are ignored and the first distinct
    // words win. Fewer than `count` words come back when the distinct ones run out.
    std::vector<PaletteEntry> words;
    // Gives a level index from 0 to 7, not a channel value; the strict comparison leaves a tie
    // with the lower index.
    auto nearest = [](int value) {
        int best = 0;
        for (int level = 1; level < 8; ++level)
            if (std::abs(value - channelLevels[size_t(level)]) < std::abs(value - channelLevels[size_t(best)]))
                best = level;
        return best;
    };
    for (const auto& [rgb, pixels] : colours) {
        (void)pixels;
        const PaletteEntry word = packPaletteEntry(nearest(int(rgb >> 16)), nearest(int(rgb >> 8 & 0xFF)), nearest(int(rgb & 0xFF)));
        // A colour that rounds to a word already kept takes no place, so the next one in the list
        // gets its chance.
        if (words.size() < count && std::find(words.begin(), words.end(), word) == words.end())
            words.push_back(word);
    }
    return words;
}

// `colours` in order of use (most used first), `pixels` each, one per row
// segment of a picture 64 wide.
Picture pictureOf(const std::vector<std::pair<uint32_t, int>>& colours)
{
    int total = 0;
    for (const auto& [rgb, pixels] : colours)
        total += pixels;
    // Rounds up to whole rows: 1690 pixels give (1690 + 63) / 64 = 27 rows, and the last 38 cells
    // stay transparent.
    Picture picture = Picture::blank(64, (total + 63) / 64);
    int at = 0;
    for (const auto& [rgb, pixels] : colours)
        for (int i = 0; i < pixels; ++i, ++at)
            picture.setPixel(at % 64, at / 64, uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb));
    return picture;
}

std::set<uint32_t> opaqueColoursOf(const Picture& picture)
{
    std::set<uint32_t> colours;
    // Pixels below half alpha are skipped, so colour bytes stored under a transparent pixel are
    // not counted.
    for (size_t i = 0; i < picture.rgba.size(); i += 4)
        if (picture.rgba[i + 3] >= 128)
            colours.insert(uint32_t(picture.rgba[i]) << 16 | uint32_t(picture.rgba[i + 1]) << 8 | picture.rgba[i + 2]);
    return colours;
}

}  // namespace

TEST(ColourReduction, FewColoursOnTheLevelsStayExactly)
{
    Picture picture = Picture::blank(8, 8);
    picture.setPixel(1, 1, 255, 0, 0);
    picture.setPixel(2, 1, 36, 72, 109);
    picture.setPixel(3, 1, 250, 250, 250);  // within reach of (255, 255, 255)
    const colour_reduction::Reduction reduction = colour_reduction::reduce(picture, 15, false);
    EXPECT_EQ(reduction.words.size(), 3u);
    // Only the 250 grey moves, by 5 in each of three channels, hence a squared error of 3 * 25 =
    // 75.
    EXPECT_EQ(reduction.changedPixels, 1);
    EXPECT_EQ(reduction.largestChannelChange, 5);
    EXPECT_EQ(reduction.squaredError, 3 * 25);
    EXPECT_EQ(reduction.picture.pixel(0, 0)[3], 0) << "transparent pixels are left as they are";
    EXPECT_EQ(reduction.picture.pixel(3, 1)[0], 255);
}

TEST(ColourReduction, ClusteringKeepsARareDistantColourThatRankingByUseDrops)
{
    // Sixteen reds on neighbouring levels, used most, and one blue used a
    // little less: keeping the 15 most used colours loses the blue entirely.
    std::vector<std::pair<uint32_t, int>> colours;
    for (int green = 0; green < 2; ++green)
        for (int red = 0; red < 8; ++red)
            colours.push_back({uint32_t(channelLevels[size_t(red)]) << 16 | uint32_t(channelLevels[size_t(green)]) << 8, 100});
    // Comes last because it is the least used, the order mostUsedWords relies on.
    colours.push_back({0x0000FF, 90});
    const Picture picture = pictureOf(colours);

    const colour_reduction::Reduction reduction = colour_reduction::reduce(picture, 15, false);
    ASSERT_LE(reduction.words.size(), 15u);
    EXPECT_LE(opaqueColoursOf(reduction.picture).size(), 15u);
    // Without dithering each pixel must have gone to its nearest kept colour, or the two sums
    // would differ.
    EXPECT_EQ(reduction.squaredError, colour_reduction::nearestColourError(picture, reduction.words));
    // The 15 words kept by use hold no blue, so each of the 90 blue pixels costs at least 255 *
    // 255, about 5.85 million together.
    const int64_t byUse = colour_reduction::nearestColourError(picture, mostUsedWords(colours, 15));
    EXPECT_LT(reduction.squaredError * 4, byUse) << "clustering " << reduction.squaredError << ", by use " << byUse;
    EXPECT_EQ(opaqueColoursOf(reduction.picture).count(0x0000FF), 1u) << "the blue keeps a colour of its own";

    const colour_reduction::Reduction again = colour_reduction::reduce(picture, 15, false);
    EXPECT_EQ(again.words, reduction.words) << "the same picture gives the same colours";
}

TEST(ColourReduction, DitheringKeepsTheMeanOfAGradient)
{
    Picture picture = Picture::blank(64, 16);
    for (int x = 0; x < 64; ++x)
        for (int y = 0; y < 16; ++y)
            picture.setPixel(x, y, uint8_t(x * 4), uint8_t(x * 4), uint8_t(x * 4));
    const colour_reduction::Reduction flat = colour_reduction::reduce(picture, 2, false);
    const colour_reduction::Reduction dithered = colour_reduction::reduce(picture, 2, true);
    // Stops the test here on failure, because both words are indexed below.
    ASSERT_EQ(flat.words.size(), 2u);
    // Between the two greys, the columns' means follow the gradient.
    const int low = std::min(paletteRed(flat.words[0]), paletteRed(flat.words[1]));
    const int high = std::max(paletteRed(flat.words[0]), paletteRed(flat.words[1]));
    auto columnError = [&](const Picture& reduced) {
        double total = 0;
        // Columns darker than the low grey or lighter than the high one are left out: no mix of
        // the two can average to their value.
        for (int x = 0; x < 64; ++x) {
            if (x * 4 < channelLevels[size_t(low)] || x * 4 > channelLevels[size_t(high)])
                continue;
            double mean = 0;
            for (int y = 0; y < 16; ++y)
                mean += reduced.pixel(x, y)[0];
            // A flat column holds one grey, so its mean is off by the full distance to x * 4; a
            // dithered column can average close to it.
            total += std::abs(mean / 16.0 - x * 4);
        }
        return total;
    };
    EXPECT_LE(dithered.words.size(), 2u);
    EXPECT_LE(opaqueColoursOf(dithered.picture).size(), 2u);
    EXPECT_LT(columnError(dithered.picture) * 3, columnError(flat.picture))
        << "dithered " << columnError(dithered.picture) << ", flat " << columnError(flat.picture);
}

TEST(ColourReduction, NoOpaquePixelGivesNoColours)
{
    const Picture picture = Picture::blank(4, 4);
    const colour_reduction::Reduction reduction = colour_reduction::reduce(picture, 15, true);
    EXPECT_TRUE(reduction.words.empty());
    // Compares the raw bytes, so the colour stored under transparent pixels must stay too, even
    // with dithering on.
    EXPECT_EQ(reduction.picture.rgba, picture.rgba);
    EXPECT_EQ(reduction.changedPixels, 0);
}
