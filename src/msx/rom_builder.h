// The cartridge ROM that shows one Sprite GFX on the V9938 (or, for sprite
// mode 1, on an MSX1's TMS9918; see buildRom): the
// project's own loader (rom_loader.asm, assembled at build time) followed by
// a data block with the palette, the backdrop colour and the sprite tables.
// Every visible layer is one plane, in layer order (layer 0 in front), its
// pattern copied to the plane's own pattern slot; the composite is centred
// on the 256 x 212 screen of SCREEN 5 over a backdrop colour no sprite shows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "project/project.h"

namespace msx_rom {

inline constexpr size_t romSize = 16384;
inline constexpr size_t dataOffset = 0x0800;  // STORED - 4000h in rom_loader.asm
// The byte before the data block says how it is stored: storedPlain, the
// block as it is, or storedZx0, a ZX0 stream of it that the loader unpacks.
inline constexpr size_t storedAsOffset = dataOffset - 1;
inline constexpr uint8_t storedPlain = 0xFF;
inline constexpr uint8_t storedZx0 = 'Z';
inline constexpr size_t paletteOffset = dataOffset;
inline constexpr size_t backdropOffset = dataOffset + 32;
inline constexpr size_t register1Offset = dataOffset + 33;  // R#1: sprite size and magnification
inline constexpr size_t attributesOffset = dataOffset + 34;
inline constexpr size_t coloursOffset = dataOffset + 162;
inline constexpr size_t patternsOffset = dataOffset + 674;
inline constexpr int screenWidth = 256;
// The data block (as rom_loader.asm reads it) holds, for every plane, four
// attribute bytes, its colour bytes and its pattern.
static_assert(coloursOffset == attributesOffset + 4 * size_t(spriteGeometry.planeCount));
static_assert(patternsOffset == coloursOffset + size_t(spriteGeometry.planeCount * spriteGeometry.planeColourBytes));
inline constexpr size_t dataSize = patternsOffset + size_t(spriteGeometry.planeCount * spriteGeometry.bytesPerPattern()) - dataOffset;
static_assert(dataOffset + dataSize <= romSize);
static_assert(dataSize == 1698, "DATA_SIZE of the loaders, which copy or unpack the block into RAM");
inline constexpr int screenHeight = 212;
inline constexpr int screenHeightMode1 = 192;  // SCREEN 2 of the MSX1 ROM
inline constexpr int endOfPlanesY = 216;  // a plane with this Y ends the list
inline constexpr int endOfPlanesYMode1 = 208;  // the same in sprite mode 1

// Where the composite goes and what surrounds it. Sprite-space pixel (X, Y)
// shows at screen pixels (X * m + dx, (Y * m + dy) mod 256), m x m of them
// (m the magnification), when that is on screen.
struct Layout {
    int dx = 0;
    int dy = 0;
    int backdrop = 0;  // colour code of the backdrop
    int magnification = 1;
};

// The screen place and backdrop for `gfx` in `palette`: the bounding box of
// the visible layers' pixels centred (horizontally only as far as every
// plane stays at an X from 0 to 255), and the backdrop the colour code,
// among those no visible layer line uses and the exact composition does
// not show, whose colour lies farthest from every colour shown.
Layout layoutFor(const SpriteGfx& gfx, const std::vector<SpritePattern>& patterns, const Palette& palette,
                 const SpriteGeometry& geometry = spriteGeometry);

// The 16 colours the ROM programs: the palette's own (black past its end),
// but for the backdrop entry, which is set apart by at least two levels in
// some channel from every colour the Sprite GFX shows, so that no sprite
// pixel melts into the backdrop.
std::vector<PaletteEntry> programmedPalette(const SpriteGfx& gfx, const std::vector<SpritePattern>& patterns,
                                            const Palette& palette, const SpriteGeometry& geometry = spriteGeometry);

struct Result {
    std::string rom;    // romSize bytes when built
    std::string error;  // why not, else empty
};

// The ROM for `gfx` in `palette`. Fails with a message when a visible layer
// lies outside the sprite space, when there are more visible layers than the
// spriteGeometry.planeCount planes, or when the loader does not fit before the data block.
//
// The geometry is the project's. Sprite mode 1 gives a SCREEN 2 ROM for an
// MSX1 (TMS9918: fixed colours, so the palette only picks the backdrop; each
// plane's colour in its attributes) from its own loader
// (rom_loader_msx1.asm) with the same data block; 8x8 and magnified sprites
// are set through R#1.
//
// Packed, the data block is stored as a ZX0 stream (see storedAsOffset);
// the screen is the same.
enum class Packing { Plain, Zx0 };
Result buildRom(const SpriteGfx& gfx, const std::vector<SpritePattern>& patterns, const Palette& palette,
                const SpriteGeometry& geometry = spriteGeometry, Packing packing = Packing::Plain);

// The two palette port bytes of a palette word: 0RRR0BBB, then 00000GGG.
uint8_t paletteHighByte(PaletteEntry word);
uint8_t paletteLowByte(PaletteEntry word);

}  // namespace msx_rom
