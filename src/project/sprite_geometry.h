// Sprite geometry: the sizes of the sprite chip's patterns, planes and sprite
// space, named in one place. Every part of the program (model, chip library,
// import, ROM, export, editor, panels, command line) reads them from here.
//
// One value of SpriteGeometry describes one kind of sprite: a project's
// sprite mode, size and magnification (SpriteKind, a property of the
// project) give its geometry through geometryFor; code that works on a
// project reads geometryOf(project) (project.h). The derived sizes follow
// from the fields, so an 8x8 bank of the same 2 KB pattern table holds 256
// patterns of 8 bytes.
//
// `spriteGeometry` is the largest kind (mode 2, 16x16): it sizes the stored
// records, which hold a pattern of any side in their top-left corner, and
// the tables of sprite space.
#pragma once

struct SpriteGeometry {
    static constexpr int pixelsPerByte = 8;  // a pattern byte: 8 pixels of a line, the leftmost in bit 7

    int spriteMode;         // 2: V9938 sprite mode 2 (OR colours, a colour per line); 1: TMS9918 mode 1
    int patternSide;        // pixels on each side of a pattern (16x16 sprites; 8 for 8x8)
    int spaceSide;          // sprite space is spaceSide x spaceSide pixels
    int planesPerLine;      // planes the chip shows on one line; later ones are hidden (mode 1: 4)
    int planeCount;         // sprite planes of the attribute table: the layers of one Sprite GFX
    int planeColourBytes;   // bytes of the sprite colour table for each plane (mode 1: none)
    int patternTableBytes;  // the sprite pattern table the bank fills
    int magnification = 1;  // screen pixels on each side of a sprite pixel (2: magnified sprites)

    // Pixels of one pattern, stored one value each (x * patternSide + y).
    constexpr int pixelsPerPattern() const { return patternSide * patternSide; }
    // One bit per pixel on the chip.
    constexpr int bytesPerPattern() const { return pixelsPerPattern() / pixelsPerByte; }
    // A pattern is stored on the chip as columns of 8 pixels, left to right,
    // each column one byte per line from the top line down.
    constexpr int columnsPerPattern() const { return patternSide / pixelsPerByte; }
    // Patterns in the bank: as many as the pattern table holds.
    constexpr int patternsPerBank() const { return patternTableBytes / bytesPerPattern(); }
    // The chip's 8x8 pattern numbers one pattern takes (the attribute
    // table's pattern number of pattern k is k times this).
    constexpr int chipPatternsPerPattern() const { return columnsPerPattern() * columnsPerPattern(); }
    // Lines of a pattern: its OR bits and line colours, one colour-table
    // byte each.
    constexpr int colourLines() const { return patternSide; }
    // Layers of one Sprite GFX: one plane each.
    constexpr int layersPerGfx() const { return planeCount; }
    // The largest layer offset that keeps a whole pattern in sprite space.
    constexpr int maxLayerOffset() const { return spaceSide - patternSide; }
    // Cells of sprite space, cell (X, Y) at X * spaceSide + Y.
    constexpr int spaceCells() const { return spaceSide * spaceSide; }
};

// MSX2 sprite mode 2 with 16x16 sprites: the only geometry in use today.
inline constexpr SpriteGeometry msx2Mode2Sprites16{
    .spriteMode = 2,
    .patternSide = 16,
    .spaceSide = 256,
    .planesPerLine = 8,
    .planeCount = 32,
    .planeColourBytes = 16,
    .patternTableBytes = 2048,
};

// The kind of sprite a project is drawn for, as its file stores it.
struct SpriteKind {
    int spriteMode = 2;  // 1: TMS9918 sprite mode 1 (MSX1); 2: V9938 sprite mode 2 (MSX2)
    int spriteSize = 16;  // 8: 8x8 sprites; 16: 16x16 sprites
    bool magnified = false;
    bool operator==(const SpriteKind&) const = default;
};

constexpr bool validSpriteMode(int mode) { return mode == 1 || mode == 2; }
constexpr bool validSpriteSize(int size) { return size == 8 || size == 16; }

// The geometry of `kind`; a mode or size outside the valid ones reads as the
// default (mode 2, 16x16).
constexpr SpriteGeometry geometryFor(SpriteKind kind)
{
    const bool mode1 = kind.spriteMode == 1;
    return SpriteGeometry{
        .spriteMode = mode1 ? 1 : 2,
        .patternSide = kind.spriteSize == 8 ? 8 : 16,
        .spaceSide = 256,
        .planesPerLine = mode1 ? 4 : 8,
        .planeCount = 32,
        .planeColourBytes = mode1 ? 0 : 16,  // the colour table gives every plane 16 lines
        .patternTableBytes = 2048,
        .magnification = kind.magnified ? 2 : 1,
    };
}

// A geometry's derived sizes are whole: patterns are whole bytes wide and
// the pattern table holds a whole number of them.
constexpr bool wholeSizes(const SpriteGeometry& g)
{
    return g.patternSide % SpriteGeometry::pixelsPerByte == 0 && g.patternTableBytes % g.bytesPerPattern() == 0
           && g.spaceSide % g.patternSide == 0;
}
static_assert(wholeSizes(msx2Mode2Sprites16));
static_assert(wholeSizes(geometryFor({1, 8, true})));
static_assert(geometryFor({}).patternSide == msx2Mode2Sprites16.patternSide
              && geometryFor({}).planesPerLine == msx2Mode2Sprites16.planesPerLine
              && geometryFor({}).planeColourBytes == msx2Mode2Sprites16.planeColourBytes);
static_assert(geometryFor({2, 8, false}).patternsPerBank() == 256);

// The largest geometry: the size of stored records and sprite-space tables,
// and the geometry of a project that names no other.
inline constexpr SpriteGeometry spriteGeometry = msx2Mode2Sprites16;
