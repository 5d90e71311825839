// Edits of one sprite pattern or of the pattern bank, free of any GUI.
// Coordinates: x is the column (0 to side - 1, left to right), y the line (top
// to bottom); the pixel is pixels[x * SpritePattern::side + y]. Every edit of a
// pattern works on its top-left `side` x `side` pixels and first `side` lines,
// `side` being the project's pattern side (geometryOf(project).patternSide: 16,
// or 8 for 8x8 sprites); the rest of the record is left as it is. Coordinates
// outside that area and indices outside the bank are ignored.
#pragma once

#include <cstdint>
#include <vector>

#include "project/project.h"

namespace pattern_ops {

// True when the stored parts of two patterns (pixels, line colours, OR bits)
// are equal.
bool samePatternData(const SpritePattern& a, const SpritePattern& b);

// Sets pixel (x, y); with `withColour` the whole line also takes the colour
// index (a sprite mode 2 line has one colour).
void paintPixel(SpritePattern& pattern, int side, int x, int y, bool withColour, int32_t colourIndex);
void clearPixel(SpritePattern& pattern, int side, int x, int y);
void toggleLineOr(SpritePattern& pattern, int side, int y);

// The four low bits of a colour code written as decimal digits, bit 3 first:
// 5 gives 101 (shown as "0101" with %04i), 12 gives 1100.
int colourBitDigits(int32_t colour);

// The transforms of the editor's buttons, one signature.
using Transform = void (*)(SpritePattern& pattern, int side);

void clearPixels(SpritePattern& pattern, int side);
void invert(SpritePattern& pattern, int side);
// Lines mirrored top to bottom, each with its colour and OR bit.
void flipVertical(SpritePattern& pattern, int side);
// Columns mirrored left to right; line attributes stay.
void flipHorizontal(SpritePattern& pattern, int side);

// One-pixel shifts with wrap-around; line attributes stay with the line
// positions, so a shape moved up takes the colour of the line it moves into.
void displaceUp(SpritePattern& pattern, int side);
void displaceDown(SpritePattern& pattern, int side);
void displaceLeft(SpritePattern& pattern, int side);
void displaceRight(SpritePattern& pattern, int side);
// A quarter turn clockwise on screen: the top line becomes the right column.
void rotateRight(SpritePattern& pattern, int side);

// Copies the clipboard's pattern of `side` (pixels, line colours and OR bits)
// over that of `target`; returns whether the stored data of `target` changed.
bool pastePattern(const SpritePattern& clipboard, SpritePattern& target, int side);

// Swaps the whole records at indices a and b through `temp`; returns whether
// the bank's stored data changed (false for a == b, indices outside the bank,
// or two equal patterns).
bool exchangePatterns(std::vector<SpritePattern>& bank, int a, int b, SpritePattern& temp);

}  // namespace pattern_ops
