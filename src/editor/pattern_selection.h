// A rectangle of cells selected on the pattern canvas, the block of pixels a
// selection copies, and the edits of a pattern inside a rectangle: take,
// clear, put back elsewhere, mirror and turn. The pattern is the record's
// top-left `side` x `side` pixels (the project's pattern side); cells outside
// it read clear and are dropped when written.
#pragma once

#include <cstdint>
#include <vector>

#include "project/project.h"

struct CellBox {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    static CellBox spanning(int ax, int ay, int bx, int by);
    bool empty() const { return width <= 0 || height <= 0; }
    bool contains(int cx, int cy) const { return cx >= x && cy >= y && cx < x + width && cy < y + height; }
    // The part inside a pattern of `side` x `side` cells.
    CellBox clipped(int side) const;
    bool operator==(const CellBox&) const = default;
};

// The selection of the canvas, on the pattern it was made on.
struct PatternSelection {
    CellBox box;
    int pattern = -1;

    bool activeOn(int currentPattern) const { return pattern >= 0 && pattern == currentPattern && !box.empty(); }
    void drop() { *this = PatternSelection{}; }
};

// Pixels of a rectangle, row by row.
struct PixelBlock {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> bits;

    bool empty() const { return width <= 0 || height <= 0; }
    bool at(int x, int y) const { return bits[size_t(y * width + x)] != 0; }
};

namespace pattern_selection {

PixelBlock take(const SpritePattern& pattern, int side, CellBox box);
void clear(SpritePattern& pattern, int side, CellBox box);
// Writes every pixel of the block, set or clear, with its top left at (x, y);
// line colours stay.
void put(SpritePattern& pattern, int side, const PixelBlock& block, int x, int y);

PixelBlock flippedVertical(const PixelBlock& block);
PixelBlock flippedHorizontal(const PixelBlock& block);
// A quarter turn clockwise: width and height swap.
PixelBlock rotatedRight(const PixelBlock& block);

// The pixels of `box` moved by (dx, dy): the cells left behind are cleared.
void move(SpritePattern& pattern, int side, CellBox box, int dx, int dy);

// The pixels of `box` replaced by `transform` of them, the result's top left
// at the box's; returns the box the result covers (inside the pattern).
CellBox transform(SpritePattern& pattern, int side, CellBox box, PixelBlock (*transform)(const PixelBlock&));

}  // namespace pattern_selection
