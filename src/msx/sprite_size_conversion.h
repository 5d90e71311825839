// Changing a project between 16x16 and 8x8 sprites the way the chip reads the
// same pattern table: 16x16 pattern n is the 8x8 patterns 4n to 4n + 3, its
// top-left, bottom-left, top-right and bottom-right quarters, and a layer
// showing 16x16 pattern n shows 8x8 pattern 4n (and back: 8x8 pattern p is
// part of 16x16 pattern p / 4).
//
// The pixels go both ways without loss. Line colours and OR bits follow the
// lines: a quarter takes those of its 8 lines; back in 16x16, lines 0 to 7
// take those of the top-left quarter and lines 8 to 15 those of the
// bottom-left one.
#pragma once

#include <vector>

#include "project/project.h"

namespace sprite_size {

// The bank as patterns of `side` (8 or 16) from a bank of patterns of the
// other side; a bank already of `side` (its pattern count says) is returned
// as it is. Missing patterns read as blank.
std::vector<SpritePattern> convertedBank(const std::vector<SpritePattern>& bank, int fromSide, int toSide);

// A layer's pattern number after the change from `fromSide` to `toSide`.
int convertedLayerPattern(int pattern, int fromSide, int toSide);

// The Sprite GFX list after the change: pattern numbers converted, offsets
// kept inside the sprite space of the new side.
void convertLayers(std::vector<SpriteGfx>& list, int fromSide, int toSide);

}  // namespace sprite_size
