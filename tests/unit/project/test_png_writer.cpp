/*
 * Encodes generated pictures as PNG, reads the header bytes to see which form was chosen, and
 * decodes the result with stb_image to compare pixels. makePicture controls the number of colours,
 * which decides between indexed and RGB output; a second test checks that refused input leaves the
 * output string untouched.
 */
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <stb_image.h>

#include "project/png_writer.h"

namespace {

struct Picture {
    int width, height;
    std::vector<uint8_t> rgb;
};

// `colours` different colours spread over the picture, each row repeated
// `rowRepeat` times (as a magnified preview repeats them).
Picture makePicture(int width, int height, int colours, int rowRepeat = 1)
{
    Picture picture{width, height, std::vector<uint8_t>(size_t(width) * size_t(height) * 3)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Stepping by 7 along a row reaches all the colours in the wide cases, since 7 shares
            // no factor with 256 or 300.
            const int c = (x * 7 + (y / rowRepeat) * 3) % colours;
            uint8_t* p = &picture.rgb[(size_t(y) * size_t(width) + size_t(x)) * 3];
            p[0] = uint8_t(c * 37);
            p[1] = uint8_t(c / 7 * 11);
            p[2] = uint8_t(255 - c);
        }
    return picture;
}

std::vector<uint8_t> decode(const std::string& png, int& width, int& height)
{
    int channels = 0;
    // Asking for 3 channels makes stb_image expand indexed pictures to RGB, so both forms compare
    // with the source bytes.
    unsigned char* pixels = stbi_load_from_memory(reinterpret_cast<const unsigned char*>(png.data()), int(png.size()),
                                                  &width, &height, &channels, 3);
    if (pixels == nullptr)
        return {};
    std::vector<uint8_t> rgb(pixels, pixels + size_t(width) * size_t(height) * 3);
    stbi_image_free(pixels);
    return rgb;
}

}  // namespace

// Every picture reads back as it was, in the smallest form that holds its colours.
TEST(PngWriter, PicturesReadBackInTheSmallestFormThatHoldsThem)
{
    struct Case {
        int width, height, colours, rowRepeat;
        int colourType;  // 3 indexed, 2 RGB
        int bitDepth;
    };
    // Indexed depths are 1, 2, 4 and 8 bits, so 16 colours fit 4 bits and 17 need 8. A palette
    // ends at 256 entries, so 300 colours need RGB.
    const Case cases[] = {
        {1, 1, 1, 1, 3, 1},     {3, 5, 2, 1, 3, 1},      {7, 4, 4, 1, 3, 2},        {9, 3, 16, 1, 3, 4},
        {33, 9, 17, 1, 3, 8},   {64, 64, 17, 16, 3, 8},  {257, 2, 256, 1, 3, 8},    {300, 3, 300, 1, 2, 8},
        {4096, 32, 17, 16, 3, 8},
    };
    for (const Case& c : cases) {
        const Picture picture = makePicture(c.width, c.height, c.colours, c.rowRepeat);
        // The text already in the string shows that the encoder appends.
        std::string png = "kept";
        ASSERT_TRUE(png_writer::encodeRgb(picture.rgb.data(), c.width, c.height, png)) << c.width << "x" << c.height;
        ASSERT_EQ(png.substr(0, 4), "kept");
        png.erase(0, 4);
        // The signature takes 8 bytes and the header chunk 25, together 33; bit depth and colour
        // type are at offsets 24 and 25.
        ASSERT_GT(png.size(), 33u);
        EXPECT_EQ(png.substr(1, 3), "PNG");
        EXPECT_EQ(int(uint8_t(png[24])), c.bitDepth) << c.colours << " colours";
        EXPECT_EQ(int(uint8_t(png[25])), c.colourType) << c.colours << " colours";
        int width = 0, height = 0;
        const std::vector<uint8_t> back = decode(png, width, height);
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
        EXPECT_TRUE(back == picture.rgb) << c.width << "x" << c.height << ", " << c.colours << " colours";
    }
}

TEST(PngWriter, RefusesSizesOutsideTheLimitsAndLeavesTheOutputAlone)
{
    // One pixel backs every non-null case, so an oversized picture must be refused before its
    // pixels are read.
    const std::vector<uint8_t> pixel(3, 0);
    struct Case {
        const uint8_t* pixels;
        int width, height;
    };
    const Case cases[] = {{pixel.data(), 0, 1},  {pixel.data(), 1, 0},  {pixel.data(), -1, 1},
                          {nullptr, 1, 1},       {pixel.data(), png_writer::maxSide + 1, 1},
                          {pixel.data(), 1, png_writer::maxSide + 1}};
    for (const Case& c : cases) {
        std::string out = "before";
        EXPECT_FALSE(png_writer::encodeRgb(c.pixels, c.width, c.height, out)) << c.width << "x" << c.height;
        EXPECT_EQ(out, "before");
    }
}
