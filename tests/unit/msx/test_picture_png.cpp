/*
 * Encodes small images in memory, decodes the bytes and compares the resulting RGBA, then feeds in
 * broken input and checks the reason given. The kind table pairs each image with its expected
 * pixels, which go through decode and then rgbaOf. The error cases hand over bytes or a path and
 * look at the start or the whole of the message. The last test damages a valid file with a fixed
 * random sequence, so its variants are the same on each run.
 */
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "msx/picture.h"
#include "unit/msx/png_bytes.h"
#include "unit/export/export_fixture.h"

namespace {

using png_bytes::Image;

bool decode(const std::string& bytes, Picture& picture, std::string& error)
{
    return decodePng(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), picture, error);
}

std::vector<uint8_t> rgbaOf(const Picture& picture, int x, int y)
{
    const uint8_t* p = picture.pixel(x, y);
    return {p[0], p[1], p[2], p[3]};
}

// A 3x2 picture in every PNG kind; each case says what its pixels read as.
struct KindCase {
    const char* name;
    Image image;
    std::vector<std::vector<uint8_t>> expected;  // RGBA per pixel, row-major
};

std::vector<KindCase> kindCases()
{
    std::vector<KindCase> cases;
    // Width and height are fixed, so pixels needs six entries, row by row, each with the samples
    // of its colour type: one for 0 and 3, two for 4, three for 2, four for 6.
    auto image = [](int depth, int type, std::vector<std::vector<int>> pixels, bool interlaced = false) {
        Image made;
        made.width = 3;
        made.height = 2;
        made.bitDepth = depth;
        made.colourType = type;
        made.interlaced = interlaced;
        made.pixels = std::move(pixels);
        return made;
    };
    const std::vector<std::vector<uint8_t>> rgb = {{255, 0, 0, 255},   {0, 218, 0, 255},  {0, 0, 36, 255},
                                                   {255, 0, 255, 255}, {109, 109, 109, 255}, {0, 0, 0, 255}};
    cases.push_back({"RGB 8", image(8, 2, {{255, 0, 0}, {0, 218, 0}, {0, 0, 36}, {255, 0, 255}, {109, 109, 109}, {0, 0, 0}}),
                     rgb});
    // Low bytes are dropped, not rounded: 0x6DFF reads as 0x6D = 109, where scaling to the nearest
    // value would give 110.
    cases.push_back({"RGB 16 keeps the high byte",
                     image(16, 2, {{0xFFFF, 0, 0}, {0, 0xDA7F, 0}, {0, 0, 0x2401}, {0xFF00, 0, 0xFFFF},
                                   {0x6D6D, 0x6D00, 0x6DFF}, {0, 0, 0}}),
                     rgb});
    // At 3x2, row 0 is spread over three passes of one pixel each and row 1 comes whole in the
    // last; the other three passes are empty.
    cases.push_back({"RGB 8 interlaced",
                     image(8, 2, {{255, 0, 0}, {0, 218, 0}, {0, 0, 36}, {255, 0, 255}, {109, 109, 109}, {0, 0, 0}}, true),
                     rgb});
    // Colour stays as stored whatever the alpha: {1, 2, 3, 0} keeps 1, 2, 3, so nothing is
    // premultiplied or cleared.
    cases.push_back({"RGBA 8", image(8, 6, {{1, 2, 3, 0}, {4, 5, 6, 127}, {7, 8, 9, 128}, {10, 11, 12, 255}, {0, 0, 0, 0}, {255, 255, 255, 255}}),
                     {{1, 2, 3, 0}, {4, 5, 6, 127}, {7, 8, 9, 128}, {10, 11, 12, 255}, {0, 0, 0, 0}, {255, 255, 255, 255}}});
    cases.push_back({"RGBA 16", image(16, 6, {{0x0100, 0x0200, 0x0300, 0}, {0x04FF, 0x05FF, 0x06FF, 0x7FFF}, {0x0700, 0x0800, 0x0900, 0x8000},
                                              {0x0A00, 0x0B00, 0x0C00, 0xFFFF}, {0, 0, 0, 0}, {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF}}),
                     {{1, 2, 3, 0}, {4, 5, 6, 127}, {7, 8, 9, 128}, {10, 11, 12, 255}, {0, 0, 0, 0}, {255, 255, 255, 255}}});
    cases.push_back({"grey 8", image(8, 0, {{0}, {36}, {72}, {145}, {218}, {255}}),
                     {{0, 0, 0, 255}, {36, 36, 36, 255}, {72, 72, 72, 255}, {145, 145, 145, 255}, {218, 218, 218, 255}, {255, 255, 255, 255}}});
    cases.push_back({"grey 16", image(16, 0, {{0}, {0x2400}, {0x48FF}, {0x9100}, {0xDA00}, {0xFFFF}}),
                     {{0, 0, 0, 255}, {36, 36, 36, 255}, {72, 72, 72, 255}, {145, 145, 145, 255}, {218, 218, 218, 255}, {255, 255, 255, 255}}});
    // Samples under 8 bits are stretched to the full range, so 1 reads as 255. Row 1 starts on a
    // new byte although row 0 fills only three bits.
    cases.push_back({"grey 1", image(1, 0, {{0}, {1}, {1}, {1}, {0}, {0}}),
                     {{0, 0, 0, 255}, {255, 255, 255, 255}, {255, 255, 255, 255}, {255, 255, 255, 255}, {0, 0, 0, 255}, {0, 0, 0, 255}}});
    cases.push_back({"grey and alpha 8", image(8, 4, {{10, 255}, {20, 0}, {30, 128}, {40, 127}, {50, 255}, {60, 1}}),
                     {{10, 10, 10, 255}, {20, 20, 20, 0}, {30, 30, 30, 128}, {40, 40, 40, 127}, {50, 50, 50, 255}, {60, 60, 60, 1}}});
    // Samples are palette indexes here, so they are not stretched: index 2 takes the third palette
    // entry, green, and the third tRNS byte, 100, as alpha.
    KindCase indexed{"indexed 2 with tRNS", image(2, 3, {{0}, {1}, {2}, {3}, {2}, {1}}),
                     {{0, 0, 0, 0}, {255, 0, 0, 255}, {0, 255, 0, 100}, {0, 0, 255, 255}, {0, 255, 0, 100}, {255, 0, 0, 255}}};
    // The explicit lengths keep the zero bytes, at which a plain literal would stop.
    indexed.image.plte = std::string("\0\0\0\xFF\0\0\0\xFF\0\0\0\xFF", 12);
    indexed.image.trns = std::string("\0\xFF\x64", 3);  // entry 3 keeps alpha 255
    cases.push_back(indexed);
    KindCase keyed{"RGB with a tRNS colour", image(8, 2, {{1, 2, 3}, {1, 2, 4}, {1, 2, 3}, {9, 9, 9}, {1, 2, 3}, {0, 0, 0}}),
                   {{1, 2, 3, 0}, {1, 2, 4, 255}, {1, 2, 3, 0}, {9, 9, 9, 255}, {1, 2, 3, 0}, {0, 0, 0, 255}}};
    // One colour of three 16-bit samples, high byte first: (1, 2, 3). The match is exact, so (1,
    // 2, 4) stays opaque.
    keyed.image.trns = std::string("\0\x01\0\x02\0\x03", 6);
    cases.push_back(keyed);
    return cases;
}

TEST(PicturePng, EveryKindReadsAsEightBitRgba)
{
    for (const KindCase& c : kindCases()) {
        Picture picture;
        std::string error;
        // These checks end the test on failure, since rgbaOf reads pixels without checking that
        // they exist.
        ASSERT_TRUE(decode(png_bytes::encode(c.image), picture, error)) << c.name << ": " << error;
        ASSERT_EQ(picture.width, 3) << c.name;
        ASSERT_EQ(picture.height, 2) << c.name;
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(rgbaOf(picture, i % 3, i / 3), c.expected[size_t(i)]) << c.name << ", pixel " << i;
    }
}

TEST(PicturePng, BadDataGetsTheReason)
{
    Image good;
    good.width = 2;
    good.height = 2;
    good.colourType = 2;
    good.pixels.assign(4, {1, 2, 3});
    const std::string valid = png_bytes::encode(good);
    std::string badCrc = valid;
    badCrc[30] ^= 0x01;  // inside IHDR's data
    struct Case {
        const char* name;
        std::string bytes;
        // Start of the expected message; a trailing space means a further reason must follow,
        // whose wording is left open.
        const char* error;
    };
    // The 20 bytes cut off are the 12-byte IEND and the 8 before it. 25600x25600 would need
    // 2,621,440,000 bytes as RGBA, more than a signed 32-bit int holds.
    const Case cases[] = {
        {"empty", "", "the file is empty"},
        {"text", "hello, not a picture", "not a PNG file"},
        {"signature only", valid.substr(0, 8), "can't decode the PNG image: the file ends too early"},
        {"cut in the pixel data", valid.substr(0, valid.size() - 20), "can't decode the PNG image: "},
        {"header checksum", badCrc, "can't decode the PNG image: "},
        {"too wide", png_bytes::header(30000, 1, 8, 2, false), "can't decode the PNG image: "},
        {"too many pixels",
         png_bytes::header(25600, 25600, 8, 2, false) + png_bytes::chunk("IDAT", png_bytes::zlibStored("\0"))
             + png_bytes::chunk("IEND", ""),
         "can't decode the PNG image: 25600x25600 pixels is larger than a picture can be"},
    };
    for (const Case& c : cases) {
        Picture picture;
        // A width none of the cases has, so a decoder that stored the header's size before failing
        // would be noticed.
        picture.width = 7;
        std::string error;
        EXPECT_FALSE(decode(c.bytes, picture, error)) << c.name;
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.name << ": " << error;
        if (std::string(c.error).back() == ' ') {
            EXPECT_GT(error.size(), std::string(c.error).size()) << c.name << ": a reason after the colon";
        }
        EXPECT_EQ(picture.width, 7) << c.name << ": the picture is left as it was";
    }
}

TEST(PicturePng, FilesThatAreNotRegularOrMissing)
{
    export_fixture::TempDir dir;
    // Picture and error are shared by all the calls, so each failure must replace the text of the
    // one before, not add to it.
    Picture picture;
    std::string error;
    EXPECT_FALSE(readPngFile(dir.str(), picture, error));
    EXPECT_EQ(error, "not a regular file");
    EXPECT_FALSE(readPngFile((dir.path / "missing.png").string(), picture, error));
    EXPECT_EQ(error, "No such file or directory");
    export_fixture::writeFile(dir.path / "empty.png", "");
    EXPECT_FALSE(readPngFile((dir.path / "empty.png").string(), picture, error));
    EXPECT_EQ(error, "the file is empty");

    Image image;
    image.width = 1;
    image.height = 1;
    image.colourType = 6;
    image.pixels = {{9, 8, 7, 255}};
    export_fixture::writeFile(dir.path / "one.png", png_bytes::encode(image));
    ASSERT_TRUE(readPngFile((dir.path / "one.png").string(), picture, error)) << error;
    EXPECT_EQ(rgbaOf(picture, 0, 0), (std::vector<uint8_t>{9, 8, 7, 255}));
}

}  // namespace

namespace {

// Damaged files end in a reason or a picture of the size the header gives,
// never outside the buffers (the sanitizer run checks that). Bounded: 300
// variants of a small file.
TEST(PicturePng, DamagedBytesNeverCrash)
{
    Image image;
    image.width = 5;
    image.height = 4;
    image.colourType = 3;
    image.bitDepth = 4;
    image.plte = std::string("\x10\x20\x30\x40\x50\x60\x70\x80\x90", 9);
    image.trns = std::string("\x00\x80", 2);
    // Indexes 0 to 2 all lie in the three-entry palette, so the file is valid until it is damaged.
    for (int i = 0; i < 20; ++i)
        image.pixels.push_back({i % 3});
    const std::string valid = png_bytes::encode(image);
    uint32_t random = 12345;
    int decoded = 0;
    for (int variant = 0; variant < 300; ++variant) {
        std::string bytes = valid;
        for (int flips = 0; flips < 1 + variant % 4; ++flips) {
            random = random * 1103515245u + 12345u;
            // The mask is 1 to 255, never 0, so each step changes a byte, though a later step can
            // hit the same byte and undo it.
            bytes[(random >> 8) % bytes.size()] ^= char(1 + (random >> 20) % 255);
        }
        // Variants 0, 7, 14 and so on are also cut to at most size - 1 bytes, possibly to none.
        if (variant % 7 == 0)
            bytes.resize((random >> 4) % bytes.size());
        Picture picture;
        std::string error;
        if (decode(bytes, picture, error)) {
            ++decoded;
            // The header's size may itself be damaged, so the buffer is compared with what the
            // picture reports, not with 5x4.
            EXPECT_EQ(picture.rgba.size(), size_t(picture.width) * size_t(picture.height) * 4);
        } else {
            EXPECT_FALSE(error.empty());
        }
    }
    // A single variant may still decode, but if all 300 did, damage would be passing unnoticed.
    EXPECT_LT(decoded, 300);
}

}  // namespace
