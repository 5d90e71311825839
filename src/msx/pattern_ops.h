// Edits of one sprite pattern or of the pattern bank, free of any GUI.
// Coordinates: x is the column (0 to side - 1, left to right), y the line (top
// to bottom), side = spriteGeometry.patternSide; the pixel is
// pixels[x * side + y]. Coordinates outside the pattern
// and indices outside the bank are ignored.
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
void paintPixel(SpritePattern& pattern, int x, int y, bool withColour, int32_t colourIndex);
void clearPixel(SpritePattern& pattern, int x, int y);
void toggleLineOr(SpritePattern& pattern, int y);

// The four low bits of a colour code written as decimal digits, bit 3 first:
// 5 gives 101 (shown as "0101" with %04i), 12 gives 1100.
int colourBitDigits(int32_t colour);

void clearPixels(SpritePattern& pattern);
void invert(SpritePattern& pattern);
// Lines mirrored top to bottom, each with its colour and OR bit.
void flipVertical(SpritePattern& pattern);
// Columns mirrored left to right; line attributes stay.
void flipHorizontal(SpritePattern& pattern);

// One-pixel shifts with wrap-around; line attributes stay with the line
// positions, so a shape moved up takes the colour of the line it moves into.
void displaceUp(SpritePattern& pattern);
void displaceDown(SpritePattern& pattern);
void displaceLeft(SpritePattern& pattern);
void displaceRight(SpritePattern& pattern);
// A quarter turn clockwise on screen: the top line becomes the right column.
void rotateRight(SpritePattern& pattern);

// Copies the whole clipboard record over `target`; returns whether the
// stored data of `target` changed.
bool pastePattern(const SpritePattern& clipboard, SpritePattern& target);

// Swaps the whole records at indices a and b through `temp`; returns whether
// the bank's stored data changed (false for a == b, indices outside the bank,
// or two equal patterns).
bool exchangePatterns(std::vector<SpritePattern>& bank, int a, int b, SpritePattern& temp);

}  // namespace pattern_ops
