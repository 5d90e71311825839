// The ROM of each kind of sprite: R#1 carries the size and magnification,
// 8x8 patterns take 8 bytes and one chip pattern number each, magnified
// planes are placed in screen pixels, and sprite mode 1 gets the MSX1
// loader with each plane's colour in its attributes and no colour table.
#include <gtest/gtest.h>

#include "emulator/msx_launcher.h"
#include "msx/rom_builder.h"
#include "msx/rom_loader_bytes.h"
#include "msx/rom_loader_msx1_bytes.h"

namespace {

using namespace msx_rom;

uint8_t byteAt(const std::string& rom, size_t offset) { return uint8_t(rom[offset]); }

Palette distinctPalette()
{
    Palette palette{"p", {}};
    for (int code = 0; code < 16; ++code)
        palette.entries.push_back(packPaletteEntry(code % 8, (code / 2) % 8, 7 - code % 8));
    return palette;
}

std::vector<SpritePattern> bank(int count)
{
    std::vector<SpritePattern> patterns(size_t(count), SpritePattern::blank());
    // Pattern 1: pixel (0, 0) and (7, 7); line colours 3, OR on line 1.
    patterns[1].setPixel(0, 0, 1);
    patterns[1].setPixel(7, 7, 1);
    patterns[1].setPixel(15, 15, 1);  // outside an 8x8 pattern
    patterns[1].lineColour.fill(3);
    patterns[1].lineOr[1] = true;
    return patterns;
}

struct KindRow {
    SpriteKind kind;
    uint8_t register1;
    bool msx1Loader;
    const char* machine;
};

TEST(RomKinds, EachKindSetsItsRegisterLoaderAndTables)
{
    const KindRow rows[] = {
        {{2, 16, false}, 0x42, false, "C-BIOS_MSX2"},
        {{2, 8, false}, 0x40, false, "C-BIOS_MSX2"},
        {{2, 16, true}, 0x43, false, "C-BIOS_MSX2"},
        {{1, 16, false}, 0xC2, true, "C-BIOS_MSX1"},
        {{1, 8, true}, 0xC1, true, "C-BIOS_MSX1"},
    };
    for (const KindRow& row : rows) {
        SCOPED_TRACE(testing::Message() << row.kind.spriteMode << "/" << row.kind.spriteSize << "/"
                                        << row.kind.magnified);
        const SpriteGeometry geometry = geometryFor(row.kind);
        const std::vector<SpritePattern> patterns = bank(geometry.patternsPerBank());
        const SpriteGfx gfx{"g", {{10, 20, 1, true, 9}, {30, 20, 1, true, 4}}};
        const Result result = buildRom(gfx, patterns, distinctPalette(), geometry);
        ASSERT_EQ(result.error, "");
        const std::string& rom = result.rom;
        ASSERT_EQ(rom.size(), romSize);
        const unsigned char* loader = row.msx1Loader ? rom_loader_msx1 : rom_loader;
        const size_t loaderSize = row.msx1Loader ? rom_loader_msx1_size : rom_loader_size;
        EXPECT_EQ(rom.substr(0, loaderSize), std::string(reinterpret_cast<const char*>(loader), loaderSize));
        EXPECT_EQ(byteAt(rom, register1Offset), row.register1);
        EXPECT_STREQ(msx_run::machineFor(geometry), row.machine);

        const Layout layout = layoutFor(gfx, patterns, distinctPalette(), geometry);
        const int m = geometry.magnification;
        EXPECT_EQ(layout.magnification, m);
        // Plane 1: its screen place, its own chip pattern number.
        EXPECT_EQ(byteAt(rom, attributesOffset + 4), uint8_t(20 * m + layout.dy - 1));
        EXPECT_EQ(byteAt(rom, attributesOffset + 5), uint8_t(30 * m + layout.dx));
        EXPECT_EQ(byteAt(rom, attributesOffset + 6), geometry.patternSide == 8 ? 1 : 4);
        EXPECT_EQ(byteAt(rom, attributesOffset + 7), row.msx1Loader ? 4 : 0);
        EXPECT_EQ(byteAt(rom, attributesOffset + 8), row.msx1Loader ? endOfPlanesYMode1 : endOfPlanesY);
        // Plane 1's pattern starts one pattern's bytes after plane 0's.
        const size_t bytes = size_t(geometry.bytesPerPattern());
        EXPECT_EQ(byteAt(rom, patternsOffset + bytes), 0x80);
        EXPECT_EQ(byteAt(rom, patternsOffset + bytes + 7), 0x01);
        if (geometry.patternSide == 8)
            EXPECT_EQ(byteAt(rom, patternsOffset + 2 * bytes), 0) << "no plane 2";
        else
            EXPECT_EQ(byteAt(rom, patternsOffset + bytes + 31), 0x01);
        // The colour table only in sprite mode 2.
        EXPECT_EQ(byteAt(rom, coloursOffset + 16), row.msx1Loader ? 0 : 3);
        EXPECT_EQ(byteAt(rom, coloursOffset + 17), row.msx1Loader ? 0 : 0x43);
    }
}

TEST(RomKinds, Mode1AvoidsTheEndOfPlanesYAndColourZeroAsBackdrop)
{
    const SpriteGeometry geometry = geometryFor({1, 16, false});
    std::vector<SpritePattern> patterns = bank(64);
    patterns[2].pixels.fill(1);
    // Every colour but 0 and 5 shown: the backdrop is 5, never 0 (black on
    // the TMS9918, like colour 1).
    SpriteGfx gfx{"g", {}};
    for (int colour = 1; colour < 16; ++colour)
        if (colour != 5)
            gfx.layers.push_back({(colour % 8) * 16, (colour / 8) * 16, 2, true, colour});
    EXPECT_EQ(layoutFor(gfx, patterns, distinctPalette(), geometry).backdrop, 5);

    // A plane whose Y would be 208 is moved a line down, as hidden there.
    SpriteGfx low{"low", {{0, 0, 2, true, 3}, {0, 200, 2, true, 4}}};
    for (int y = 0; y <= 240; ++y) {
        low.layers[1].y = y;
        const Result result = buildRom(low, patterns, distinctPalette(), geometry);
        ASSERT_EQ(result.error, "");
        EXPECT_NE(byteAt(result.rom, attributesOffset + 4), endOfPlanesYMode1) << y;
    }
}

TEST(RomKinds, MagnifiedCompositeWiderThanTheScreenIsRefused)
{
    const SpriteGeometry geometry = geometryFor({2, 16, true});
    const std::vector<SpritePattern> patterns = bank(64);
    const SpriteGfx wide{"wide", {{0, 0, 1, true}, {200, 0, 1, true}}};
    const Result result = buildRom(wide, patterns, distinctPalette(), geometry);
    EXPECT_NE(result.error.find("does not fit on the screen magnified"), std::string::npos) << result.error;
    EXPECT_TRUE(result.rom.empty());
}

}  // namespace
