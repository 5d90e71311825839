// The ROM with its data stored as a ZX0 stream: the same loader, the byte
// before the data block saying how it is stored, and a stream that unpacks
// to the data block of the plain ROM.
#include <gtest/gtest.h>

#include "msx/rom_builder.h"
#include "msx/rom_loader_bytes.h"
#include "msx/rom_loader_msx1_bytes.h"
#include "unit/msx/zx0_decode.h"

namespace {

using namespace msx_rom;

// Copies count bytes out as uint8_t, so that they compare with the decoder's output; from + count
// must not pass the end of rom.
std::vector<uint8_t> bytesOf(const std::string& rom, size_t from, size_t count)
{
    return std::vector<uint8_t>(rom.begin() + long(from), rom.begin() + long(from + count));
}

TEST(RomZx0, TheStreamUnpacksToThePlainRomsDataForEachLoader)
{
    // One mode 1 kind and two mode 2 kinds, so both loaders are met; the last is 8x8 and
    // magnified.
    for (const SpriteKind kind : {SpriteKind{2, 16, false}, SpriteKind{1, 16, false}, SpriteKind{2, 8, true}}) {
        SCOPED_TRACE(testing::Message() << "sprite mode " << kind.spriteMode << ", " << kind.spriteSize);
        const SpriteGeometry geometry = geometryFor(kind);
        std::vector<SpritePattern> patterns(size_t(geometry.patternsPerBank()), SpritePattern::blank());
        for (int k = 1; k < 6; ++k) {
            // Pattern k gets a slanted line of its own that wraps at the pattern's side: with side
            // 16 and k = 3, row 6 sets x = 18 % 16 = 2.
            for (int y = 0; y < geometry.patternSide; ++y)
                patterns[size_t(k)].setPixel((y * k) % geometry.patternSide, y, 1);
            patterns[size_t(k)].lineColour.fill(k + 1);
        }
        Palette palette{"p", {}};
        // Each part stays in 0 to 7: code 15 gives 7, 7 and 0.
        for (int code = 0; code < 16; ++code)
            palette.entries.push_back(packPaletteEntry(code % 8, (code / 2) % 8, 7 - code % 8));
        const SpriteGfx gfx{"g", {{10, 20, 1, true, 9}, {30, 20, 2, true, 4}, {40, 50, 5, true, 7}}};

        const Result plain = buildRom(gfx, patterns, palette, geometry);
        const Result packed = buildRom(gfx, patterns, palette, geometry, Packing::Zx0);
        ASSERT_EQ(plain.error, "");
        ASSERT_EQ(packed.error, "");
        ASSERT_EQ(packed.rom.size(), romSize);
        EXPECT_EQ(uint8_t(plain.rom[storedAsOffset]), storedPlain);
        EXPECT_EQ(uint8_t(packed.rom[storedAsOffset]), storedZx0);
        const size_t loaderSize = kind.spriteMode == 1 ? rom_loader_msx1_size : rom_loader_size;
        // Strictly less, so the byte that says how the data is stored lies outside the compared
        // loader bytes; that byte differs between the two ROMs.
        EXPECT_LT(loaderSize, storedAsOffset);
        EXPECT_EQ(packed.rom.substr(0, loaderSize), plain.rom.substr(0, loaderSize));

        // The span runs to the end of the ROM because the length of the stream is not known here;
        // the decoder finds the end marker, and followedByMore lets it accept the bytes behind it.
        zx0_test::Decoder decoder(
            std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(packed.rom.data()), packed.rom.size())
                .subspan(dataOffset));
        decoder.followedByMore = true;
        const auto unpacked = decoder.run();
        ASSERT_TRUE(unpacked);
        EXPECT_EQ(*unpacked, bytesOf(plain.rom, dataOffset, dataSize));
        EXPECT_LT(decoder.consumed(), dataSize / 2) << "mostly blank planes compress well";
        // Past the stream, the ROM's filler.
        for (size_t at = dataOffset + decoder.consumed(); at < romSize; ++at)
            ASSERT_EQ(uint8_t(packed.rom[at]), 0xFF) << at;
    }
}

}  // namespace
