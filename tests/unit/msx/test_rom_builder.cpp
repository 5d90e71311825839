#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "msx/exact_composition.h"
#include "msx/rom_builder.h"
#include "msx/rom_loader_bytes.h"

using namespace msx_rom;

namespace {

SpritePattern solid(int colour, bool orBit)
{
    SpritePattern p = SpritePattern::blank();
    p.pixels.fill(1);
    p.lineColour.fill(colour);
    p.lineOr.fill(orBit);
    return p;
}

SpritePattern dot(int x, int y, int colour)
{
    SpritePattern p = SpritePattern::blank();
    p.setPixel(x, y, 1);
    p.lineColour.fill(colour);
    return p;
}

// Every code its own colour, none alike.
Palette distinctPalette()
{
    Palette palette{"p", {}};
    for (int code = 0; code < 16; ++code)
        palette.entries.push_back(packPaletteEntry(code % 8, (code / 2) % 8, 7 - code % 8));
    return palette;
}

uint8_t byteAt(const std::string& rom, size_t offset) { return uint8_t(rom[offset]); }

}  // namespace

TEST(RomBuilder, LoaderPaletteAndTablesInTheirPlaces)
{
    std::vector<SpritePattern> patterns(4, SpritePattern::blank());
    patterns[1] = solid(3, false);
    patterns[2] = SpritePattern::blank();
    patterns[2].setPixel(0, 0, 1);   // left column, line 0: bit 7 of byte 0
    patterns[2].setPixel(9, 15, 1);  // right column, line 15: bit 6 of byte 31
    patterns[2].lineColour = {5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 1, 2, 3, 4, 5};
    patterns[2].lineOr[0] = true;
    // Layer 1 is hidden and layer 3's pattern is not in the bank: neither takes a plane.
    const SpriteGfx gfx{"g", {{100, 50, 1, true}, {0, 0, 1, false}, {108, 60, 2, true}, {0, 0, 40, true}}};
    Palette palette = distinctPalette();
    palette.entries[4] = packPaletteEntry(6, 3, 5);
    const Result result = buildRom(gfx, patterns, palette);
    ASSERT_EQ(result.error, "");
    const std::string& rom = result.rom;
    ASSERT_EQ(rom.size(), romSize);
    EXPECT_EQ(rom.substr(0, 2), "AB");
    EXPECT_EQ(rom.substr(0, rom_loader_size), std::string(reinterpret_cast<const char*>(rom_loader), rom_loader_size));
    EXPECT_EQ(byteAt(rom, paletteOffset + 8), 0x65);  // 0RRR0BBB of colour 4
    EXPECT_EQ(byteAt(rom, paletteOffset + 9), 0x03);  // 00000GGG

    const Layout layout = layoutFor(gfx, patterns, palette);
    EXPECT_EQ(byteAt(rom, backdropOffset), layout.backdrop);
    // Plane 0: layer 0; plane 1: layer 2. Y one line above the screen line.
    const uint8_t plane0[4] = {uint8_t(50 + layout.dy - 1), uint8_t(100 + layout.dx), 0, 0};
    const uint8_t plane1[4] = {uint8_t(60 + layout.dy - 1), uint8_t(108 + layout.dx), 4, 0};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(byteAt(rom, attributesOffset + i), plane0[i]) << i;
        EXPECT_EQ(byteAt(rom, attributesOffset + 4 + i), plane1[i]) << i;
    }
    EXPECT_EQ(byteAt(rom, attributesOffset + 8), endOfPlanesY);
    EXPECT_EQ(byteAt(rom, coloursOffset), 3);
    EXPECT_EQ(byteAt(rom, coloursOffset + 16), 0x45);  // CC bit 6 with colour 5
    EXPECT_EQ(byteAt(rom, coloursOffset + 17), 6);
    EXPECT_EQ(byteAt(rom, coloursOffset + 31), 5);
    EXPECT_EQ(byteAt(rom, patternsOffset), 0xFF);
    EXPECT_EQ(byteAt(rom, patternsOffset + 32), 0x80);
    EXPECT_EQ(byteAt(rom, patternsOffset + 32 + 31), 0x40);
    EXPECT_EQ(byteAt(rom, patternsOffset + 32 + 1), 0x00);
    EXPECT_EQ(byteAt(rom, patternsOffset + 64), 0x00);  // unused planes hold nothing
    EXPECT_EQ(byteAt(rom, patternsOffset + 32 * 32), 0xFF);  // after the data block
    EXPECT_LE(rom_loader_size, dataOffset);
}

TEST(RomBuilder, CompositeCentredOnTheScreen)
{
    std::vector<SpritePattern> patterns{solid(2, false), dot(3, 5, 2), dot(8, 0, 2), solid(2, false)};
    struct Case {
        const char* what;
        std::vector<SpriteLayer> layers;
        int dx, dy;
    };
    const Case cases[] = {
        {"one full layer", {{0, 0, 0, true}}, 120, 98},
        {"the pixels count, not the 16 x 16 box", {{10, 10, 1, true}}, 127 - 13, 105 - 15},
        {"a hidden layer does not count", {{0, 0, 0, true}, {200, 180, 0, false}}, 120, 98},
        {"as wide as sprite space: no plane goes left of the screen", {{0, 0, 2, true}, {240, 0, 3, true}}, 0, 98},
        {"taller than the screen: cut evenly", {{0, 0, 0, true}, {0, 240, 0, true}}, 120, -22},
        {"nothing to show", {}, 0, 0},
    };
    for (const Case& c : cases) {
        const Layout layout = layoutFor(SpriteGfx{"g", c.layers}, patterns, distinctPalette());
        EXPECT_EQ(layout.dx, c.dx) << c.what;
        EXPECT_EQ(layout.dy, c.dy) << c.what;
    }
}

TEST(RomBuilder, BackdropIsAColourTheSpriteDoesNotShow)
{
    Palette palette = distinctPalette();
    palette.entries[0] = packPaletteEntry(1, 1, 1);
    palette.entries[9] = packPaletteEntry(7, 7, 7);  // farthest from the dark colours shown
    std::vector<SpritePattern> patterns;
    for (int code = 1; code <= 6; ++code)
        patterns.push_back(solid(code, false));
    for (int code = 1; code <= 6; ++code)  // the codes shown, all dark
        palette.entries[size_t(code)] = packPaletteEntry(code % 2, 0, code / 2);
    std::vector<SpriteLayer> layers;
    for (int i = 0; i < 6; ++i)
        layers.push_back({i * 20, 0, i, true});
    EXPECT_EQ(layoutFor(SpriteGfx{"g", layers}, patterns, palette).backdrop, 9);

    // Every code on some line: the backdrop is a code the chip does not show
    // (code 0 never is).
    SpritePattern all = solid(0, false);
    for (int y = 0; y < 16; ++y)
        all.lineColour[size_t(y)] = y;
    EXPECT_EQ(layoutFor(SpriteGfx{"g", {{0, 0, 0, true}}}, {all}, palette).backdrop, 0);

    // An OR result counts as shown: 1 | 2 = 3.
    std::vector<SpritePattern> mixing{solid(1, false), solid(2, true)};
    Palette grey{"grey", std::vector<PaletteEntry>(16, packPaletteEntry(0, 0, 0))};
    grey.entries[3] = packPaletteEntry(7, 7, 7);
    grey.entries[0] = packPaletteEntry(7, 7, 7);
    const Layout mixed = layoutFor(SpriteGfx{"g", {{0, 0, 0, true}, {0, 0, 1, true}}}, mixing, grey);
    EXPECT_NE(mixed.backdrop, 3);
    EXPECT_NE(mixed.backdrop, 1);
    EXPECT_NE(mixed.backdrop, 2);
}

TEST(RomBuilder, NoPlaneEndsThePlaneListEarly)
{
    // Taller than the screen (dy = -22): the plane at y 239 lands on screen
    // line 217, whose Y byte 216 would hide every later plane.
    const std::vector<SpritePattern> patterns{solid(2, false)};
    const SpriteGfx gfx{"g", {{0, 0, 0, true}, {0, 239, 0, true}, {50, 100, 0, true}, {0, 240, 0, true}}};
    ASSERT_EQ(layoutFor(gfx, patterns, distinctPalette()).dy, -22);
    const Result result = buildRom(gfx, patterns, distinctPalette());
    ASSERT_EQ(result.error, "");
    EXPECT_EQ(byteAt(result.rom, attributesOffset + 0), uint8_t(-23));  // wraps above the top
    EXPECT_EQ(byteAt(result.rom, attributesOffset + 4), 217);
    EXPECT_EQ(byteAt(result.rom, attributesOffset + 8), 77);
    EXPECT_EQ(byteAt(result.rom, attributesOffset + 12), 217);
    EXPECT_EQ(byteAt(result.rom, attributesOffset + 16), endOfPlanesY);
}

TEST(RomBuilder, RefusesWhatTheChipCannotShow)
{
    const std::vector<SpritePattern> patterns{solid(2, false)};
    std::vector<SpriteLayer> many(33, SpriteLayer{0, 0, 0, true});
    EXPECT_EQ(buildRom(SpriteGfx{"g", many}, patterns, distinctPalette()).error,
              "33 visible layers; the V9938 has 32 sprite planes");
    many[32].visible = false;
    EXPECT_EQ(buildRom(SpriteGfx{"g", many}, patterns, distinctPalette()).error, "");
    const Result outside = buildRom(SpriteGfx{"g", {{0, 0, 0, true}, {241, 3, 0, true}}}, patterns, distinctPalette());
    EXPECT_EQ(outside.error, "layer 1 is at (241, 3), outside the sprite space");
    EXPECT_TRUE(outside.rom.empty());
    // A palette with fewer than 16 colours (the placeholder has none) gives
    // black, but for the backdrop: black on black would hide the sprite.
    const Result placeholder = buildRom(SpriteGfx{"g", {{0, 0, 0, true}}}, patterns, Palette{});
    ASSERT_EQ(placeholder.error, "");
    const int backdrop = placeholder.rom[backdropOffset];
    std::string blackButBackdrop(32, '\0');
    blackButBackdrop[size_t(2 * backdrop)] = char(0x77);
    blackButBackdrop[size_t(2 * backdrop + 1)] = char(0x07);
    EXPECT_EQ(placeholder.rom.substr(paletteOffset, 32), blackButBackdrop);
}

TEST(RomBuilder, BackdropEntryStandsApartFromEveryShownColour)
{
    // Black outlines (code 1) and a grey body (code 2) in a palette whose
    // other entries are black or one level from the body: the backdrop
    // entry is programmed two levels or more away from both.
    Palette palette{"made", std::vector<PaletteEntry>(16, 0)};
    palette.entries[2] = packPaletteEntry(4, 4, 4);
    for (size_t code = 3; code < 16; ++code)
        palette.entries[code] = packPaletteEntry(5, 4, 4);
    const std::vector<SpritePattern> patterns{solid(1, false), solid(2, false)};
    SpriteGfx gfx{"g", {{0, 0, 0, true}, {8, 0, 1, true}}};
    const Result rom = buildRom(gfx, patterns, palette);
    ASSERT_EQ(rom.error, "");
    const int backdrop = rom.rom[backdropOffset];
    ASSERT_NE(backdrop, 1);
    ASSERT_NE(backdrop, 2);
    const int red = (uint8_t(rom.rom[paletteOffset + 2 * size_t(backdrop)]) >> 4) & 7;
    const int blue = uint8_t(rom.rom[paletteOffset + 2 * size_t(backdrop)]) & 7;
    const int green = uint8_t(rom.rom[paletteOffset + 2 * size_t(backdrop) + 1]) & 7;
    for (const PaletteEntry shown : {palette.entries[1], palette.entries[2]}) {
        const int apart = std::max({std::abs(red - paletteRed(shown)), std::abs(green - paletteGreen(shown)),
                                    std::abs(blue - paletteBlue(shown))});
        EXPECT_GE(apart, 2) << "backdrop (" << red << ", " << green << ", " << blue << ")";
    }
    // Every other entry is the palette's own.
    for (size_t code = 0; code < 16; ++code) {
        if (int(code) != backdrop) {
            EXPECT_EQ(uint8_t(rom.rom[paletteOffset + 2 * code]), paletteHighByte(palette.entries[code])) << code;
        }
    }
}

TEST(RomBuilder, BackdropEntryFarEnoughIsKept)
{
    const Palette palette = distinctPalette();
    const std::vector<SpritePattern> patterns{solid(2, false)};
    const Result rom = buildRom(SpriteGfx{"g", {{0, 0, 0, true}}}, patterns, palette);
    ASSERT_EQ(rom.error, "");
    for (size_t code = 0; code < 16; ++code) {
        EXPECT_EQ(uint8_t(rom.rom[paletteOffset + 2 * code]), paletteHighByte(palette.entries[code])) << code;
        EXPECT_EQ(uint8_t(rom.rom[paletteOffset + 2 * code + 1]), paletteLowByte(palette.entries[code])) << code;
    }
}
